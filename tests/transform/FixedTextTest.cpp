#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "transform/FixedText.hpp"

namespace revevora {
namespace {

TEST(FixedText, RoundsHalfAwayFromZeroAtTheDecimalsAskedFor) {
  struct Case {
    long double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {
      {0.0L, 3, "0.000"},
      {0.0155L, 3, "0.016"},  // 18 digits: 0.0155000000000000000 → half away
      {0.0165L, 3, "0.017"},
      {-0.0155L, 3, "-0.016"},
      {0.0004L, 3, "0.000"},
      {-0.0004L, 3, "0.000"},  // no "-0.000"
      {0.0005L, 3, "0.001"},
      {0.9995L, 3, "1.000"},
      {99.9996L, 3, "100.000"},
      {123456.5L, 0, "123457"},
      {100.0L, 6, "100.000000"},
      {-19.99999949L, 6, "-19.999999"},
      {-19.9999995L, 6, "-20.000000"},
      {4.2L, 3, "4.200"},
      {1e20L, 2, "100000000000000000000.00"},
      {1.5e-7L, 6, "0.000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(FixedText(c.value, c.decimals, '.'), c.text);
  }
  EXPECT_EQ(FixedText(0.0155L, 3, ','), "0,016");
  EXPECT_EQ(FixedText(NAN, 3, '.'), "NAN");
}

TEST(FixedText, FastThreeDecimalFormAgreesWithTheExactOne) {
  // Random values of every size the search meets, and values at and next to
  // rounding ties, where the fast form must defer to the exact one.
  std::mt19937_64 rng(42);
  std::uniform_real_distribution<double> mantissa(0.0, 1.0);
  std::uniform_int_distribution<int> exponent(-6, 7);
  std::string fast;
  for (int i = 0; i < 20000; ++i) {
    long double v = mantissa(rng) * std::pow(10.0L, exponent(rng));
    if (i % 4 == 1) v = std::round(v * 2000) / 2000;  // exact ties of the thousandths
    if (i % 4 == 2) v = std::nextafter(std::round(v * 2000) / 2000, 0.0L);
    for (const char sep : {'.', ','}) {
      AssignFixed3(fast, v, sep);
      ASSERT_EQ(fast, FixedText(v, 3, sep)) << static_cast<double>(v);
    }
  }
  std::uint64_t n = 0;
  EXPECT_FALSE(FastThousandths(-1.0L, n));
  EXPECT_FALSE(FastThousandths(2e6L, n));
  ASSERT_TRUE(FastThousandths(3.0004L, n));
  EXPECT_EQ(n, 3000u);
}

}  // namespace
}  // namespace revevora
