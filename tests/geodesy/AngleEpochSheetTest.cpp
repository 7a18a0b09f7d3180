// Angle texts, epochs, map sheet names and the combinatorics of the geodesy core.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <string>

#include "common/Error.hpp"
#include "geodesy/AngleText.hpp"
#include "geodesy/Combinatorics.hpp"
#include "geodesy/Epoch.hpp"
#include "geodesy/MapSheet.hpp"

namespace revevora {
namespace {

using namespace std::chrono;

// A non-finite input for the angle and sheet functions, which must raise an error rather than give
// a text or an index.
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// One angle and its expected text in each separator set, the point form and the Turkish form,
// which differ only in the decimal sign.
struct DmsCase {
  long double degrees;
  const char* point;
  const char* turkish;
};

// 39° 59' plus 59.999996": the seconds round to 60 and are not carried.
constexpr long double kAlmostForty = 39.0L + 59.0L / 60.0L + 59.999996L / 3600.0L;

// Degrees are padded to two digits but never cut (05, 123), minutes to two digits, and seconds to
// two whole and five decimal digits, each text ending in a space. A negative angle signs both
// degrees and minutes, giving -5° -30'.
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
  EXPECT_THROW(DegreeToDMSText(kNaN, kPointSeparators), ArithmeticError);
}

// Parts 1 to 3 are the degrees, minutes and seconds of a decimal angle: 0.92° is 55.2', so 55
// minutes and 0.2·60 = 12 seconds. The seconds are checked loosely because 39.92 is not exact in
// binary, and a negative angle gives negative parts.
TEST(AngleText, DMSPartSplitsDegreesMinutesSeconds) {
  EXPECT_EQ(DMSPart(1, 39.92L), 39.0L);
  EXPECT_EQ(DMSPart(2, 39.92L), 55.0L);
  EXPECT_NEAR(static_cast<double>(DMSPart(3, 39.92L)), 12.0, 1e-9);
  EXPECT_EQ(DMSPart(1, -5.5L), -5.0L);
  EXPECT_EQ(DMSPart(2, -5.5L), -30.0L);
  // Any index outside 1..3 is a range error.
  EXPECT_THROW(DMSPart(4, 39.92L), RangeError);
  EXPECT_THROW(DMSPart(0, 39.92L), RangeError);
  EXPECT_THROW(DMSPart(3, kNaN), ArithmeticError);
}

// Days count from 1 on 1 January. 1 March is 31 + 28 + 1 = 60 in 2007 and 61 in leap 2008, and 15
// May 2008 is 31 + 29 + 31 + 30 + 15 = 136. An invalid date is refused.
TEST(Epoch, DayOfYearCountsFromOneWithGregorianLeapYears) {
  EXPECT_EQ(DayOfYearNumber(2007y / March / 1), 60);
  EXPECT_EQ(DayOfYearNumber(2008y / March / 1), 61);
  EXPECT_EQ(DayOfYearNumber(2008y / May / 15), 136);
  EXPECT_EQ(DayOfYearNumber(2007y / January / 1), 1);
  EXPECT_EQ(DayOfYearNumber(2007y / December / 31), 365);
  EXPECT_EQ(DayOfYearNumber(2008y / December / 31), 366);
  EXPECT_EQ(DayOfYearNumber(2000y / December / 31), 366);  // divisible by 400: leap
  EXPECT_EQ(DayOfYearNumber(1900y / December / 31), 365);  // divisible by 100: not leap
  EXPECT_THROW(DayOfYearNumber(2007y / February / 29), RangeError);
}

// The day number over 365.25 is added to the year, so 136/365.25 ≈ 0.3723. Day 366 of a leap year
// passes into the next year, while day 365 of a common year stays just short of it.
TEST(Epoch, DecimalYearDividesByThreeSixtyFiveAndAQuarter) {
  EXPECT_EQ(DecimalYear(2008y / May / 15), 2008.0L + 136.0L / 365.25L);
  EXPECT_NEAR(static_cast<double>(DecimalYear(2008y / May / 15) - 2008.0L), 0.372, 0.0005);
  EXPECT_EQ(DecimalYear(2005y / January / 1), 2005.0L + 1.0L / 365.25L);
  EXPECT_GT(DecimalYear(2008y / December / 31), 2009.0L);  // 366 / 365.25
  EXPECT_LT(DecimalYear(2007y / December / 31), 2008.0L);
}

// Latitude and longitude as degrees, minutes and seconds, with the expected result of each of the
// four sheet functions.
struct SheetCase {
  int latD, latM;
  long double latS;
  int lonD, lonM;
  long double lonS;
  const char* sheet100;
  const char* sheet50;
  const char* sheet25;
  const char* sheet5000;
};

// Only Sheet100Name takes whole degrees. The other three take minutes and seconds only, so they
// still give their parts where the name is empty.
TEST(MapSheet, NamesTheSheetsOfAPoint) {
  const SheetCase cases[] = {
      {39, 55, 12, 32, 51, 0, "I29", "b", "1", "07-d"},
      {40, 0, 0, 33, 0, 0, "I30", "d", "4", "21-d"},
      {39, 30, 0, 33, 29, 59, "J30", "c", "3", "25-c"},
      {36, 59, 59, 35, 15, 0, "O34", "a", "1", "01-a"},
      {38, 0, 0, 27, 10, 30, "M18", "d", "3", "24-d"},
      {44, 10, 0, 24, 10, 0, "A12", "d", "2", "09-d"},  // A also takes 44° to 44°30'
      {35, 10, 0, 23, 40, 0, "R12", "d", "2", "09-d"},  // 12 also takes 23°30' to 24°
      {45, 10, 0, 30, 0, 0, "", "d", "1", "06-d"},      // north of the series: no name
      {40, 0, 0, 17, 30, 0, "", "d", "4", "21-d"},      // negative column: no name
  };
  for (const SheetCase& c : cases) {
    SCOPED_TRACE(std::string(c.sheet100) + "/" + c.sheet5000);
    EXPECT_EQ(Sheet100Name(c.latD, c.latM, c.latS, c.lonD, c.lonM, c.lonS), c.sheet100);
    EXPECT_EQ(Sheet50Letter(c.latM, c.latS, c.lonM, c.lonS), c.sheet50);
    EXPECT_EQ(Sheet25Digit(c.latM, c.latS, c.lonM, c.lonS), c.sheet25);
    EXPECT_EQ(Sheet5000Suffix(c.latM, c.latS, c.lonM, c.lonS), c.sheet5000);
  }
}

// The row letters stop at both limits of the series: exactly 35°00'00" and 44°30'00" through
// 44°59'59" are refused, while one second inside each limit is named.
TEST(MapSheet, RefusesLatitudesWithoutARowLetter) {
  EXPECT_THROW(Sheet100Name(35, 0, 0, 33, 0, 0), RangeError);  // row 19
  EXPECT_THROW(Sheet100Name(34, 50, 0, 33, 0, 0), RangeError);
  EXPECT_THROW(Sheet100Name(44, 30, 0, 33, 0, 0), RangeError);  // row 0
  EXPECT_THROW(Sheet100Name(44, 59, 59, 33, 0, 0), RangeError);
  EXPECT_EQ(Sheet100Name(35, 0, 1, 33, 0, 0), "R30");
  EXPECT_EQ(Sheet100Name(44, 29, 59, 33, 0, 0), "A30");
  // A fault upstream must not hang the loops or truncate NaN into an index.
  EXPECT_THROW(Sheet100Name(kNaN, 0, 0, 33, 0, 0), RangeError);
  EXPECT_THROW(Sheet5000Suffix(0, 0, std::numeric_limits<long double>::infinity(), 0), RangeError);
  EXPECT_THROW(Sheet25Digit(1e300L, 0, 0, 0), RangeError);
}

// Factorial returns a long double, and 1754! is the largest that stays finite. 1755! or a negative
// argument gives 0 instead of an error.
TEST(Combinatorics, FactorialAndCombinationAtTheirEdges) {
  EXPECT_EQ(Factorial(0), 1.0L);
  EXPECT_EQ(Factorial(1), 1.0L);
  EXPECT_EQ(Factorial(5), 120.0L);
  EXPECT_TRUE(std::isfinite(Factorial(1754)));
  EXPECT_GT(Factorial(1754), 0.0L);
  EXPECT_EQ(Factorial(1755), 0.0L);
  EXPECT_EQ(Factorial(-1), 0.0L);

  // Small cases follow n!/(k!(n − k)!), for instance 6·5/2 = 15, and k = 0 or k = n gives 1.
  EXPECT_EQ(Combination(6, 2), 15);
  EXPECT_EQ(Combination(20, 4), 20 * 19 * 18 * 17 / 24);
  EXPECT_EQ(Combination(5, 5), 1);
  EXPECT_EQ(Combination(5, 0), 1);
  // A quotient of rounded factorials, truncated, came out one short of these.
  EXPECT_EQ(Combination(29, 2), 406);
  EXPECT_EQ(Combination(35, 4), 52360);
  EXPECT_EQ(Combination(40, 20), 137846528820LL);
  EXPECT_EQ(Combination(66, 33), 7219428434016265740LL);
  // A result too large for 64 bits is capped at INT64_MAX. An argument whose factorial overflows,
  // or a k greater than n, gives 0.
  EXPECT_EQ(Combination(1754, 877), INT64_MAX);
  EXPECT_EQ(Combination(1755, 1), 0);
  EXPECT_EQ(Combination(4, 5), 0);  // n − k negative
  EXPECT_EQ(Combination(-1, 0), 0);
  EXPECT_EQ(Combination(1800, 4), 0);  // 1800! is beyond the extended type
}

}  // namespace
}  // namespace revevora
