// The ellipsoid record and the geographic-Cartesian conversions at their edges; the
// comparison with an independent library over the whole working area is in
// OracleTest.cpp.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "Grs80.hpp"
#include "common/Error.hpp"
#include "geodesy/Ellipsoid.hpp"
#include "geodesy/TransverseMercator.hpp"

namespace revevora {
namespace {

using test::Grs80;

// Long double pi, so that degree-to-radian conversions keep the extended precision the conversions
// work in.
constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kDeg = kPi / 180.0L;
constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

TEST(Ellipsoid, RecordFromStoredValues) {
  // The arguments are a, the inverse flattening, b, e and e'. Only the flattening is derived: f is
  // stored as exactly 1/invF, and the other four are kept bit for bit as given.
  const TEllipsoidParams p = MakeEllipsoidParams(6378137.0L, 298.257222101L, 6356752.3141L,
                                                 0.0818191910428158L, 0.0820944381519172L);
  EXPECT_EQ(p.a, 6378137.0L);
  EXPECT_EQ(p.f, 1.0L / 298.257222101L);
  EXPECT_EQ(p.b, 6356752.3141L);
  EXPECT_EQ(p.e, 0.0818191910428158L);
  EXPECT_EQ(p.ePrime, 0.0820944381519172L);
}

TEST(Ellipsoid, EmptyOrZeroInverseFlatteningIsRefused) {
  // Zero, NaN and infinity in the inverse flattening all give no usable f and raise
  // ArithmeticError.
  for (const long double invF : {0.0L, kNaN, std::numeric_limits<long double>::infinity()}) {
    EXPECT_THROW(MakeEllipsoidParams(6378137.0L, invF, 6356752.3141L, 0.08L, 0.08L),
                 ArithmeticError);
  }
}

// Rows no ellipsoid can have, each refused naming its column; NaN stands for an
// empty column, which only a and 1/f may not be.
TEST(Ellipsoid, RowsThatCannotBeAnEllipsoidAreRefused) {
  constexpr long double kInf = std::numeric_limits<long double>::infinity();
  const long double a = 6378137.0L, invF = 298.257222101L, b = 6356752.3141L,
                    e = 0.0818191910428158L, e2 = 0.0820944381519172L;
  // A row of the five stored values, and the column name the error message must contain.
  struct Case {
    long double a, invF, b, e, e2;
    const char* column;
  };
  // Per the rows, a must be positive and finite, and 1/f must be finite and above 1. b may not be
  // infinite, e must be at least 0 and below 1, and e' may not be minus infinity.
  const Case cases[] = {
      {0.0L, invF, b, e, e2, "Byk_Eksen_a"},    {-a, invF, b, e, e2, "Byk_Eksen_a"},
      {kNaN, invF, b, e, e2, "Byk_Eksen_a"},    {kInf, invF, b, e, e2, "Byk_Eksen_a"},
      {a, 1.0L, b, e, e2, "BasiklikTersi"},     {a, 0.5L, b, e, e2, "BasiklikTersi"},
      {a, -298.0L, b, e, e2, "BasiklikTersi"},  {a, kNaN, b, e, e2, "BasiklikTersi"},
      {a, kInf, b, e, e2, "BasiklikTersi"},     {a, invF, kInf, e, e2, "Kck_Eksen_b"},
      {a, invF, b, 1.0L, e2, "Eksantrisite_1"}, {a, invF, b, -0.1L, e2, "Eksantrisite_1"},
      {a, invF, b, kInf, e2, "Eksantrisite_1"}, {a, invF, b, e, -kInf, "Eksantrisite_2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.column);
    // The call is caught rather than passed to EXPECT_THROW so that the message can be searched
    // for the column name. A row that is accepted fails the test explicitly.
    try {
      MakeEllipsoidParams(c.a, c.invF, c.b, c.e, c.e2);
      ADD_FAILURE() << "accepted";
    } catch (const ArithmeticError& error) {
      EXPECT_NE(std::string(error.what()).find(c.column), std::string::npos) << error.what();
    }
  }
  // Empty b, e and e' are not refused here: b and e' are not used, and an empty e
  // gives no finite result, which the conversions refuse.
  EXPECT_NO_THROW(MakeEllipsoidParams(a, invF, kNaN, kNaN, kNaN));
  // The lower bound on 1/f is strict at 1, so a value just above it is accepted, and an e of
  // exactly 0 passes.
  EXPECT_NO_THROW(MakeEllipsoidParams(a, 1.0000001L, b, 0.0L, e2));
}

// Forward then back at 40°, 33°, 100 m must return within 1e-10 rad in each angle and 0.1 mm in
// height.
TEST(Ellipsoid, RoundTripGeographicCartesianGeographic) {
  const TEllipsoidParams grs80 = Grs80();
  const CartesianPoint c = GeographicToCartesian(grs80, 40.0L * kDeg, 33.0L * kDeg, 100.0L);
  const GeographicPoint g = CartesianToGeographic(grs80, c.x, c.y, c.z);
  EXPECT_NEAR(static_cast<double>(g.phi - 40.0L * kDeg), 0.0, 1e-10);
  EXPECT_NEAR(static_cast<double>(g.lambda - 33.0L * kDeg), 0.0, 1e-10);
  EXPECT_NEAR(static_cast<double>(g.h - 100.0L), 0.0, 1e-4);
}

// ArcTanXY takes x first and y second and picks the quadrant from both signs. (-1, 0) gives pi,
// and (0, 0) gives 0 instead of an error.
TEST(Ellipsoid, LongitudeQuadrantComesFromTheSigns) {
  EXPECT_EQ(ArcTanXY(-1.0L, 0.0L), kPi);
  EXPECT_EQ(ArcTanXY(0.0L, -1.0L), -kPi / 2.0L);
  EXPECT_EQ(ArcTanXY(1.0L, 1.0L), kPi / 4.0L);
  EXPECT_EQ(ArcTanXY(0.0L, 0.0L), 0.0L);
  // Negative x and positive y must put the longitude in the second quadrant, between 90° and 180°.
  const GeographicPoint g = CartesianToGeographic(Grs80(), -3000000.0L, 4000000.0L, 3500000.0L);
  EXPECT_GT(g.lambda, kPi / 2.0L);
  EXPECT_LT(g.lambda, kPi);
  // The differences are 3, 4 and 12, and sqrt(9 + 16 + 144) is 13.
  EXPECT_NEAR(static_cast<double>(Distance3D(1, 2, 3, 4, 6, 15)), 13.0, 1e-15);
}

// Scales e away from the value consistent with f. Going back through the same wrong record then
// misses the start point, and the miss must grow with each larger factor.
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
      // With the consistent record the miss is only the error of the single iteration, under 5 µm.
      EXPECT_LT(miss, 5e-6L);  // Bowring's single step alone
    } else {
      EXPECT_GT(miss, previousMiss);
    }
    previousMiss = miss;
  }
}

// Each of these inputs would yield NaN or an infinity if computed; the conversions raise
// ArithmeticError instead.
TEST(Ellipsoid, FaultsAreErrorsNotNaN) {
  const TEllipsoidParams grs80 = Grs80();
  // A point on the polar axis near the pole, and the origin, have no computable latitude here. The
  // grid conversion of the same pole point also throws.
  EXPECT_THROW(CartesianToGeographic(grs80, 0.0L, 0.0L, 6356752.0L), ArithmeticError);
  EXPECT_THROW(CartesianToGeographic(grs80, 0.0L, 0.0L, 0.0L), ArithmeticError);
  EXPECT_THROW(CartesianToGeographic(grs80, kNaN, 1.0L, 1.0L), ArithmeticError);
  EXPECT_THROW(GeographicToCartesian(grs80, kNaN, 0.0L, 0.0L), ArithmeticError);
  EXPECT_THROW(CartesianToGrid(3, grs80, 0.0L, 0.0L, 6356752.0L, 33.0L * kDeg), ArithmeticError);
  // The helpers too: a NaN or an overflow is an error, never a result.
  EXPECT_THROW(ArcTanXY(kNaN, 1.0L), ArithmeticError);
  EXPECT_THROW(ArcTanXY(1.0L, kNaN), ArithmeticError);
  EXPECT_THROW(Distance3D(0, 0, 0, kNaN, 0, 0), ArithmeticError);
  // Each coordinate fits in long double, but the squared difference of 2e4000 overflows it, so the
  // distance throws instead of returning infinity.
  EXPECT_THROW(Distance3D(-1e4000L, 0, 0, 1e4000L, 0, 0), ArithmeticError);
  // A default-constructed record has a = 0, so both grid directions hit a division by a zero
  // radius.
  TEllipsoidParams empty;  // a = 0: every quotient by a radius fails
  EXPECT_THROW(GeographicToGrid(empty, 0.7L, 0.6L, 0.57L, 1.0L), ArithmeticError);
  EXPECT_THROW(GridToGeographic(empty, 4400000.0L, 500000.0L, 0.57L), ArithmeticError);
}

}  // namespace
}  // namespace revevora
