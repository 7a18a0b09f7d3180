// Day-of-year numbers and decimal years of dates.
#include <gtest/gtest.h>

#include <chrono>

#include "common/Error.hpp"
#include "geodesy/Epoch.hpp"

namespace revevora {
namespace {

using namespace std::chrono;

// Days count from 1 on January 1. March 1 is 31 + 28 + 1 = 60 in 2007 and 61 in leap 2008. May 15
// 2008 is 31 + 29 + 31 + 30 + 15 = 136.
TEST(Epoch, DayOfYearCountsFromOneWithGregorianLeapYears) {
  EXPECT_EQ(DayOfYearNumber(2007y / March / 1), 60);
  EXPECT_EQ(DayOfYearNumber(2008y / March / 1), 61);
  EXPECT_EQ(DayOfYearNumber(2008y / May / 15), 136);
  EXPECT_EQ(DayOfYearNumber(2007y / January / 1), 1);
  EXPECT_EQ(DayOfYearNumber(2007y / December / 31), 365);
  EXPECT_EQ(DayOfYearNumber(2008y / December / 31), 366);
  EXPECT_EQ(DayOfYearNumber(2000y / December / 31), 366);  // divisible by 400: leap
  EXPECT_EQ(DayOfYearNumber(1900y / December / 31), 365);  // divisible by 100: not leap
  // 2007 is not a leap year, so February 29 is not a valid date and raises RangeError.
  EXPECT_THROW(DayOfYearNumber(2007y / February / 29), RangeError);
}

// The decimal year is year + day number / 365.25. May 15 2008 gives 2008 + 136/365.25, about
// 2008.3723.
TEST(Epoch, DecimalYearDividesByThreeSixtyFiveAndAQuarter) {
  EXPECT_EQ(DecimalYear(2008y / May / 15), 2008.0L + 136.0L / 365.25L);
  EXPECT_NEAR(static_cast<double>(DecimalYear(2008y / May / 15) - 2008.0L), 0.372, 0.0005);
  EXPECT_EQ(DecimalYear(2005y / January / 1), 2005.0L + 1.0L / 365.25L);
  // Because the divisor is fixed, the last day of a leap year passes the next year (366/365.25 >
  // 1), while a common year's last day stays below it.
  EXPECT_GT(DecimalYear(2008y / December / 31), 2009.0L);  // 366 / 365.25
  EXPECT_LT(DecimalYear(2007y / December / 31), 2008.0L);
}

}  // namespace
}  // namespace revevora
