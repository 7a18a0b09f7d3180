// The epoch sheet's geographic and grid coordinates against GeographicLib: points
// placed with its exact geocentric conversion, converted back by the sheet, and
// projected by its exact Transverse Mercator (k0 = 1, zone 33).
#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "EpochTestSupport.hpp"

namespace revevora::testing {
namespace {

TEST_F(EpochSheetFixture, CoordinatesMatchGeographicLib) {
  const double a = 6378137.0, f = 1.0 / 298.257222101;  // GRS80
  const GeographicLib::Geocentric earth(a, f);
  const GeographicLib::TransverseMercatorExact tm(a, f, 1.0);
  struct Point {
    double lat, lon, h;
  };
  // Southern coast to the Black Sea, both edges of zone 33 and its meridian; the
  // last row's longitude selects the zone.
  const Point points[] = {{36.1, 32.0, 20.0},
                          {39.92, 32.85, 938.5},
                          {41.6, 34.45, 1200.0},
                          {38.0, 33.0, 1000.0},
                          {42.0, 31.55, -30.0}};
  std::string file;
  for (const Point& p : points) {
    double x, y, z;
    earth.Forward(p.lat, p.lon, p.h, x, y, z);
    char line[160];
    std::snprintf(line, sizeof line, "P %.6f %.6f %.6f\n", x, y, z);
    file += line;
  }
  ReadThroughCommand(Write("oracle.txt", file));
  ASSERT_EQ(Nokta().RowCount(), 5);
  ASSERT_EQ(Sheet().DOMEntry(), 3);  // 33°
  Sheet().ElipsoidSec(1);
  Sheet().actCalculateCogAndGridCoordinatesExecute();

  const double degree = std::numbers::pi / 180.0;
  for (int row = 0; row < 5; ++row) {
    const Point& p = points[row];
    // Latitude and longitude to 1e-10° (0.01 mm), height to 0.1 mm.
    EXPECT_NEAR(At(row, "ENLEM") / degree, p.lat, 1e-10) << row;
    EXPECT_NEAR(At(row, "BOYLAM") / degree, p.lon, 1e-10) << row;
    EXPECT_NEAR(At(row, "h_Elipsoidal"), p.h, 1e-4) << row;
    // The grid series against the exact projection to 0.5 mm in a 3° zone.
    double easting, northing;
    tm.Forward(33.0, p.lat, p.lon, easting, northing);
    EXPECT_NEAR(At(row, "GridY"), easting + 500000.0, 5e-4) << row;
    EXPECT_NEAR(At(row, "GridX"), northing, 5e-4) << row;
    EXPECT_DOUBLE_EQ(At(row, "GridZ"), At(row, "h_Elipsoidal")) << row;
  }
}

}  // namespace
}  // namespace revevora::testing
