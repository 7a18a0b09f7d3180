#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "geodesy/DisplayPattern.hpp"
#include "transform/FixedText.hpp"

namespace revevora {
namespace {

// The search's fast three-decimal texts must read exactly as the general
// formatter writes M0Text ("0.000") and ScalePpmText ("%.3f").
TEST(FixedText, FastThreeDecimalFormAgreesWithTheGeneralFormatter) {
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
    for (const Separators& sep : {kPointSeparators, kTurkishSeparators}) {
      AssignFixed3(fast, v, sep.decimal);
      ASSERT_EQ(fast, FormatFixed(v, 3, sep)) << static_cast<double>(v);
      ASSERT_EQ(fast, FormatPattern("0.000", v, sep)) << static_cast<double>(v);
    }
  }
  AssignFixed3(fast, 0.0155L, ',');
  EXPECT_EQ(fast, "0,016");
  AssignFixed3(fast, 999.9996L, '.');
  EXPECT_EQ(fast, "1000.000");
}

TEST(FixedText, FastThousandthsRefusesWhatItCannotTell) {
  std::uint64_t n = 0;
  EXPECT_FALSE(FastThousandths(-1.0L, n));
  EXPECT_FALSE(FastThousandths(2e6L, n));
  EXPECT_FALSE(FastThousandths(NAN, n));
  EXPECT_FALSE(FastThousandths(0.0005L, n));  // a tie
  ASSERT_TRUE(FastThousandths(3.0004L, n));
  EXPECT_EQ(n, 3000u);
  ASSERT_TRUE(FastThousandths(3.0006L, n));
  EXPECT_EQ(n, 3001u);
}

}  // namespace
}  // namespace revevora
