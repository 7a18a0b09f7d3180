// The four-decimal rounding of estimated velocities over the whole range of a
// double: the expected values are the decimal texts themselves, read back.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "common/Error.hpp"
#include "estimation/Estimators.hpp"

namespace revevora {
namespace {

TEST(RoundTo4, AnyFiniteValueGivesTheDoubleOfItsFourDecimalText) {
  struct Case {
    long double value;
    const char* text;  // the four-decimal value, as strtod reads it
  };
  const Case cases[] = {
      {0.00005L, "0.0001"},
      {-0.012345L, "-0.0123"},
      {123456.78915L, "123456.7892"},
      {1e15L + 0.5L, "1000000000000000.5"},
      {1e100L, "1e100"},
      {-1e100L, "-1e100"},
      {1e300L, "1e300"},
      {static_cast<long double>(DBL_MAX), "1.7976931348623157e308"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RoundTo4(c.value), std::strtod(c.text, nullptr));
  }
  EXPECT_EQ(RoundTo4(-0.00004L), 0.0);
  EXPECT_FALSE(std::signbit(RoundTo4(-0.00004L)));  // no "-0"
  // Beyond a double, or not finite: an error, never infinity.
  for (const long double v : {1e400L, -1e400L, std::numeric_limits<long double>::infinity(),
                              std::numeric_limits<long double>::quiet_NaN()})
    EXPECT_THROW(RoundTo4(v), ArithmeticError);
}

}  // namespace
}  // namespace revevora
