// Map sheet names of a point at the four scales.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "common/Error.hpp"
#include "geodesy/MapSheet.hpp"

namespace revevora {
namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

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

}  // namespace
}  // namespace revevora
