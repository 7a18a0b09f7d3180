// The conversions' own edge cases; the comparison with an independent library over
// the whole working area is in OracleTest.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "common/Error.hpp"
#include "geodesy/Ellipsoid.hpp"
#include "geodesy/TransverseMercator.hpp"

namespace revevora {
namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kDeg = kPi / 180.0L;
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// GRS80 as published, with e formed from the flattening so the record is consistent.
TEllipsoidParams Grs80() {
  const long double invF = 298.257222101L;
  const long double f = 1.0L / invF;
  const long double e = std::sqrt(2.0L * f - f * f);
  return MakeEllipsoidParams(6378137.0L, invF, 6378137.0L * (1.0L - f), e,
                             std::sqrt(e * e / (1.0L - e * e)));
}

TEST(Ellipsoid, RecordFromStoredValues) {
  const TEllipsoidParams p = MakeEllipsoidParams(6378137.0L, 298.257222101L, 6356752.3141L,
                                                 0.0818191910428158L, 0.0820944381519172L);
  EXPECT_EQ(p.a, 6378137.0L);
  EXPECT_EQ(p.f, 1.0L / 298.257222101L);
  EXPECT_EQ(p.b, 6356752.3141L);
  EXPECT_EQ(p.e, 0.0818191910428158L);
  EXPECT_EQ(p.ePrime, 0.0820944381519172L);
}

TEST(Ellipsoid, EmptyOrZeroInverseFlatteningIsRefused) {
  for (const long double invF : {0.0L, kNaN, std::numeric_limits<long double>::infinity()}) {
    EXPECT_THROW(MakeEllipsoidParams(6378137.0L, invF, 6356752.3141L, 0.08L, 0.08L),
                 ArithmeticError);
  }
}

TEST(Ellipsoid, RoundTripGeographicCartesianGeographic) {
  const TEllipsoidParams grs80 = Grs80();
  const CartesianPoint c = GeographicToCartesian(grs80, 40.0L * kDeg, 33.0L * kDeg, 100.0L);
  const GeographicPoint g = CartesianToGeographic(grs80, c.x, c.y, c.z);
  EXPECT_NEAR(static_cast<double>(g.phi - 40.0L * kDeg), 0.0, 1e-10);
  EXPECT_NEAR(static_cast<double>(g.lambda - 33.0L * kDeg), 0.0, 1e-10);
  EXPECT_NEAR(static_cast<double>(g.h - 100.0L), 0.0, 1e-4);
}

TEST(Ellipsoid, LongitudeQuadrantComesFromTheSigns) {
  EXPECT_EQ(ArcTanXY(-1.0L, 0.0L), kPi);
  EXPECT_EQ(ArcTanXY(0.0L, -1.0L), -kPi / 2.0L);
  EXPECT_EQ(ArcTanXY(1.0L, 1.0L), kPi / 4.0L);
  EXPECT_EQ(ArcTanXY(0.0L, 0.0L), 0.0L);
  const GeographicPoint g = CartesianToGeographic(Grs80(), -3000000.0L, 4000000.0L, 3500000.0L);
  EXPECT_GT(g.lambda, kPi / 2.0L);
  EXPECT_LT(g.lambda, kPi);
  EXPECT_NEAR(static_cast<double>(Distance3D(1, 2, 3, 4, 6, 15)), 13.0, 1e-15);
}

TEST(Ellipsoid, InconsistentEccentricityMissesMoreTheMoreItDisagrees) {
  const TEllipsoidParams grs80 = Grs80();
  const CartesianPoint c = GeographicToCartesian(grs80, 40.0L * kDeg, 33.0L * kDeg, 100.0L);
  long double previousMiss = 0.0L;
  for (const long double factor : {1.0L, 1.0001L, 1.001L, 1.01L}) {
    TEllipsoidParams off = grs80;
    off.e *= factor;
    const GeographicPoint g = CartesianToGeographic(off, c.x, c.y, c.z);
    const CartesianPoint back = GeographicToCartesian(off, g.phi, g.lambda, g.h);
    const long double miss = Distance3D(c.x, c.y, c.z, back.x, back.y, back.z);
    if (factor == 1.0L) {
      EXPECT_LT(miss, 5e-6L);  // Bowring's single step alone
    } else {
      EXPECT_GT(miss, previousMiss);
    }
    previousMiss = miss;
  }
}

TEST(Ellipsoid, FaultsAreErrorsNotNaN) {
  const TEllipsoidParams grs80 = Grs80();
  EXPECT_THROW(CartesianToGeographic(grs80, 0.0L, 0.0L, 6356752.0L), ArithmeticError);
  EXPECT_THROW(CartesianToGeographic(grs80, 0.0L, 0.0L, 0.0L), ArithmeticError);
  EXPECT_THROW(CartesianToGeographic(grs80, kNaN, 1.0L, 1.0L), ArithmeticError);
  EXPECT_THROW(GeographicToCartesian(grs80, kNaN, 0.0L, 0.0L), ArithmeticError);
  EXPECT_THROW(CartesianToGrid(3, grs80, 0.0L, 0.0L, 6356752.0L, 33.0L * kDeg), ArithmeticError);
  // The helpers too: a NaN or an overflow is an error, never a result.
  EXPECT_THROW(ArcTanXY(kNaN, 1.0L), ArithmeticError);
  EXPECT_THROW(ArcTanXY(1.0L, kNaN), ArithmeticError);
  EXPECT_THROW(Distance3D(0, 0, 0, kNaN, 0, 0), ArithmeticError);
  EXPECT_THROW(Distance3D(-1e4000L, 0, 0, 1e4000L, 0, 0), ArithmeticError);
  TEllipsoidParams empty;  // a = 0: every quotient by a radius fails
  EXPECT_THROW(GeographicToGrid(empty, 0.7L, 0.6L, 0.57L, 1.0L), ArithmeticError);
  EXPECT_THROW(GridToGeographic(empty, 4400000.0L, 500000.0L, 0.57L), ArithmeticError);
}

TEST(TransverseMercator, CentralMeridianGivesFalseEastingAndScaledArc) {
  const TEllipsoidParams grs80 = Grs80();
  const GridPoint k1 = GeographicToGrid(grs80, 40.0L * kDeg, 33.0L * kDeg, 33.0L * kDeg, 1.0L);
  const GridPoint k6 = GeographicToGrid(grs80, 40.0L * kDeg, 33.0L * kDeg, 33.0L * kDeg, 0.9996L);
  EXPECT_EQ(k1.easting, 500000.0L);
  EXPECT_EQ(k6.easting, 500000.0L);
  EXPECT_NEAR(static_cast<double>(k6.northing - 0.9996L * k1.northing), 0.0, 1e-9);
  // Meridian arc to 40° on GRS80 (independent figure: 4429529.0 m to the centimetre).
  EXPECT_NEAR(static_cast<double>(k1.northing), 4429529.03, 0.01);
  EXPECT_GT(GeographicToGrid(grs80, 40.0L * kDeg, 34.5L * kDeg, 33.0L * kDeg, 1.0L).easting,
            500000.0L);
  EXPECT_LT(GeographicToGrid(grs80, 40.0L * kDeg, 31.5L * kDeg, 33.0L * kDeg, 1.0L).easting,
            500000.0L);
}

TEST(TransverseMercator, GridToCartesianInvertsCartesianToGrid) {
  const TEllipsoidParams grs80 = Grs80();
  const CartesianPoint c = GeographicToCartesian(grs80, 39.5L * kDeg, 34.2L * kDeg, 850.0L);
  const GridPoint g = CartesianToGrid(3, grs80, c.x, c.y, c.z, 33.0L * kDeg);
  const CartesianPoint back = GridToCartesian(grs80, g.northing, g.easting, 850.0L, 33.0L * kDeg);
  EXPECT_LT(static_cast<double>(Distance3D(c.x, c.y, c.z, back.x, back.y, back.z)), 3e-4);
  EXPECT_THROW(CartesianToGrid(4, grs80, c.x, c.y, c.z, 33.0L * kDeg), RangeError);
  const GridPoint g6 = CartesianToGrid(6, grs80, c.x, c.y, c.z, 33.0L * kDeg);
  EXPECT_NEAR(static_cast<double>(g6.easting - 500000.0L),
              static_cast<double>(0.9996L * (g.easting - 500000.0L)), 1e-6);
}

TEST(TransverseMercator, CentralMeridiansAndZoneListEntries) {
  EXPECT_EQ(CentralMeridian3(34.49L), 33);
  EXPECT_EQ(CentralMeridian3(34.5L), 36);
  EXPECT_EQ(CentralMeridian3(45.2L), 45);
  EXPECT_EQ(CentralMeridian3(22.0L), 21);
  EXPECT_EQ(CentralMeridian6(35.9L), 33);
  EXPECT_EQ(CentralMeridian6(36.0L), 39);
  EXPECT_EQ(CentralMeridian6(26.0L), 27);
  EXPECT_THROW(CentralMeridian3(kNaN), RangeError);
  EXPECT_THROW(CentralMeridian6(std::numeric_limits<long double>::infinity()), RangeError);

  EXPECT_EQ(ZoneListEntry(CentralMeridian3(45.2L)), 7);
  EXPECT_EQ(ZoneListEntry(24), 0);
  EXPECT_EQ(ZoneListEntry(33), 3);
  EXPECT_EQ(ZoneListEntry(21), std::nullopt);
  EXPECT_EQ(ZoneListEntry(48), std::nullopt);
  EXPECT_EQ(ZoneListMeridian(0), 24);
  EXPECT_EQ(ZoneListMeridian(7), 45);
  EXPECT_THROW(ZoneListMeridian(8), RangeError);
  EXPECT_THROW(ZoneListMeridian(-1), RangeError);
}

}  // namespace
}  // namespace revevora
