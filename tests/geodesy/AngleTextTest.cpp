// Degrees as degree-minute-second text and their parts.
#include <gtest/gtest.h>

#include <limits>

#include "common/Error.hpp"
#include "common/Separators.hpp"
#include "geodesy/AngleText.hpp"

namespace revevora {
namespace {

// Quiet NaN stands for a value a failed computation upstream hands in; every function here must
// refuse it with an error rather than return text or a number.
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// One angle with its expected text under each separator set; the two texts differ only in the
// decimal mark of the seconds, and both end with a space.
struct DmsCase {
  long double degrees;
  const char* point;
  const char* turkish;
};

// 39° 59' plus 59.999996": the seconds round to 60 and are not carried.
constexpr long double kAlmostForty = 39.0L + 59.0L / 60.0L + 59.999996L / 3600.0L;

// Degrees and minutes are padded to two digits, but wider degrees such as 123 stay whole. Seconds
// keep five decimals. For a negative angle each part carries its own minus, and the degree part is
// not padded, as the -5.5 case shows.
TEST(AngleText, DegreeToDMSTextPadsRoundsAndNeverCarries) {
  const DmsCase cases[] = {
      {39.92L, "39° 55' 12.00000\" ", "39° 55' 12,00000\" "},
      {5.5L, "05° 30' 00.00000\" ", "05° 30' 00,00000\" "},
      {123.0L, "123° 00' 00.00000\" ", "123° 00' 00,00000\" "},
      {kAlmostForty, "39° 59' 60.00000\" ", "39° 59' 60,00000\" "},
      {-5.5L, "-5° -30' 00.00000\" ", "-5° -30' 00,00000\" "},
  };
  for (const DmsCase& c : cases) {
    SCOPED_TRACE(c.point);
    EXPECT_EQ(DegreeToDMSText(c.degrees, kPointSeparators), c.point);
    EXPECT_EQ(DegreeToDMSText(c.degrees, kTurkishSeparators), c.turkish);
  }
  // A NaN input raises ArithmeticError instead of producing digits.
  EXPECT_THROW(DegreeToDMSText(kNaN, kPointSeparators), ArithmeticError);
}

TEST(AngleText, DMSPartSplitsDegreesMinutesSeconds) {
  EXPECT_EQ(DMSPart(1, 39.92L), 39.0L);
  EXPECT_EQ(DMSPart(2, 39.92L), 55.0L);
  // Seconds are compared within a tolerance because 0.92 has no exact binary form, so the
  // remainder misses 12 by rounding noise.
  EXPECT_NEAR(static_cast<double>(DMSPart(3, 39.92L)), 12.0, 1e-9);
  // A negative angle splits part by part with the sign kept: -5.5 gives -5 degrees and -30
  // minutes.
  EXPECT_EQ(DMSPart(1, -5.5L), -5.0L);
  EXPECT_EQ(DMSPart(2, -5.5L), -30.0L);
  // Only indices 1 to 3 are valid; 0 and 4 are refused with RangeError.
  EXPECT_THROW(DMSPart(4, 39.92L), RangeError);
  EXPECT_THROW(DMSPart(0, 39.92L), RangeError);
  EXPECT_THROW(DMSPart(3, kNaN), ArithmeticError);
}

}  // namespace
}  // namespace revevora
