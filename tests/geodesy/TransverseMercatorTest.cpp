// The Transverse Mercator grid's own edge cases: the central meridian, the round
// trip through the grid, the zones; the comparison with an exact projection over
// the whole working area is in OracleTest.cpp.
#include <gtest/gtest.h>

#include <limits>
#include <numbers>
#include <optional>

#include "Grs80.hpp"
#include "common/Error.hpp"
#include "geodesy/Ellipsoid.hpp"
#include "geodesy/TransverseMercator.hpp"

namespace revevora {
namespace {

using test::Grs80;

// Long double pi, so that degree-to-radian conversions keep the extended precision of the grid
// formulas.
constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kDeg = kPi / 180.0L;
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// On the central meridian, easting is exactly the false easting of 500000 for any k0, and northing
// is the meridian arc times k0. The k0 = 0.9996 northing must therefore equal 0.9996 times the k0
// = 1 northing.
TEST(TransverseMercator, CentralMeridianGivesFalseEastingAndScaledArc) {
  const TEllipsoidParams grs80 = Grs80();
  const GridPoint k1 = GeographicToGrid(grs80, 40.0L * kDeg, 33.0L * kDeg, 33.0L * kDeg, 1.0L);
  const GridPoint k6 = GeographicToGrid(grs80, 40.0L * kDeg, 33.0L * kDeg, 33.0L * kDeg, 0.9996L);
  EXPECT_EQ(k1.easting, 500000.0L);
  EXPECT_EQ(k6.easting, 500000.0L);
  EXPECT_NEAR(static_cast<double>(k6.northing - 0.9996L * k1.northing), 0.0, 1e-9);
  // Meridian arc to 40° on GRS80 (independent figure: 4429529.0 m to the centimetre).
  EXPECT_NEAR(static_cast<double>(k1.northing), 4429529.03, 0.01);
  // Points 1.5° east of the central meridian get easting above 500000, and points 1.5° west get
  // easting below it.
  EXPECT_GT(GeographicToGrid(grs80, 40.0L * kDeg, 34.5L * kDeg, 33.0L * kDeg, 1.0L).easting,
            500000.0L);
  EXPECT_LT(GeographicToGrid(grs80, 40.0L * kDeg, 31.5L * kDeg, 33.0L * kDeg, 1.0L).easting,
            500000.0L);
}

// The 850 m height goes through the grid and back, so the Cartesian round trip must close within
// 0.3 mm.
TEST(TransverseMercator, GridToCartesianInvertsCartesianToGrid) {
  const TEllipsoidParams grs80 = Grs80();
  const CartesianPoint c = GeographicToCartesian(grs80, 39.5L * kDeg, 34.2L * kDeg, 850.0L);
  const GridPoint g = CartesianToGrid(3, grs80, c.x, c.y, c.z, 33.0L * kDeg);
  const CartesianPoint back = GridToCartesian(grs80, g.northing, g.easting, 850.0L, 33.0L * kDeg);
  EXPECT_LT(static_cast<double>(Distance3D(c.x, c.y, c.z, back.x, back.y, back.z)), 3e-4);
  // The first argument is the zone width in degrees; only 3 and 6 are accepted, and 4 is refused
  // with RangeError.
  EXPECT_THROW(CartesianToGrid(4, grs80, c.x, c.y, c.z, 33.0L * kDeg), RangeError);
  // With the same central meridian, the two widths differ only in k0. The 6° easting offset from
  // 500000 is therefore 0.9996 times the 3° offset.
  const GridPoint g6 = CartesianToGrid(6, grs80, c.x, c.y, c.z, 33.0L * kDeg);
  EXPECT_NEAR(static_cast<double>(g6.easting - 500000.0L),
              static_cast<double>(0.9996L * (g.easting - 500000.0L)), 1e-6);
}

TEST(TransverseMercator, CentralMeridiansAndZoneListEntries) {
  // 3° meridians are multiples of 3, nearest taken: 34.49 gives 33. At exactly 34.5, halfway
  // between 33 and 36, the eastern meridian 36 is chosen.
  EXPECT_EQ(CentralMeridian3(34.49L), 33);
  EXPECT_EQ(CentralMeridian3(34.5L), 36);
  EXPECT_EQ(CentralMeridian3(45.2L), 45);
  EXPECT_EQ(CentralMeridian3(22.0L), 21);
  // 6° meridians lie at 27, 33, 39, and so on, with zone edges on multiples of 6. An edge belongs
  // to the zone east of it, so 36.0 gives 39 while 35.9 gives 33.
  EXPECT_EQ(CentralMeridian6(35.9L), 33);
  EXPECT_EQ(CentralMeridian6(36.0L), 39);
  EXPECT_EQ(CentralMeridian6(26.0L), 27);
  // NaN and infinite longitudes have no zone and raise RangeError rather than an integer cast from
  // garbage.
  EXPECT_THROW(CentralMeridian3(kNaN), RangeError);
  EXPECT_THROW(CentralMeridian6(std::numeric_limits<long double>::infinity()), RangeError);

  // The zone list holds the meridians 24 to 45 in steps of 3, at index (meridian − 24) / 3: 33 is
  // entry 3 and 45 is entry 7. Meridians outside the list, such as 21 or 48, give nullopt.
  EXPECT_EQ(ZoneListEntry(CentralMeridian3(45.2L)), 7);
  EXPECT_EQ(ZoneListEntry(24), 0);
  EXPECT_EQ(ZoneListEntry(33), 3);
  EXPECT_EQ(ZoneListEntry(21), std::nullopt);
  EXPECT_EQ(ZoneListEntry(48), std::nullopt);
  // ZoneListMeridian maps an index back to its meridian. Only indices 0 to 7 exist, so 8 and -1
  // are refused.
  EXPECT_EQ(ZoneListMeridian(0), 24);
  EXPECT_EQ(ZoneListMeridian(7), 45);
  EXPECT_THROW(ZoneListMeridian(8), RangeError);
  EXPECT_THROW(ZoneListMeridian(-1), RangeError);
}

}  // namespace
}  // namespace revevora
