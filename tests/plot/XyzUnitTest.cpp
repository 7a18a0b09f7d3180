// Plane geometry against values worked out by hand (gon: 100 east, 200 south).
#include <gtest/gtest.h>

#include <cmath>

#include "plot/DrawCalcFunctions.hpp"
#include "plot/XyzUnit.hpp"

namespace revevora {
namespace {

using G = TPLXYZOBJECT1;

TEST(XyzUnitTest, AzimuthAndDistanceByQuadrant) {
  struct Case {
    double dEast, dNorth, azimuth, distance;
  } cases[] = {
      {0, 5, 0, 5},    {3, 4, 40.966552, 5},    {1, 0, 100, 1},  {1, -1, 150, 1.414214},
      {0, -2, 200, 2}, {-1, -1, 250, 1.414214}, {-1, 0, 300, 1}, {-1, 1, 350, 1.414214},
  };
  for (const Case& c : cases) {
    double azimuth = -1, distance = -1;
    ASSERT_TRUE(G::AzimuthAndDistance(c.dEast, c.dNorth, azimuth, distance));
    EXPECT_NEAR(azimuth, c.azimuth, 1e-6) << c.dEast << " " << c.dNorth;
    EXPECT_NEAR(distance, c.distance, 1e-6);
  }
  double azimuth = 123, distance = -1;
  EXPECT_TRUE(G::AzimuthAndDistance(0, 0, azimuth, distance));
  EXPECT_EQ(azimuth, 123);  // no direction: left as it was
  EXPECT_EQ(distance, 0);
}

TEST(XyzUnitTest, PolarPointAndProjection) {
  const TPlanePoint p = G::PolarPoint({10, 20}, 2, 100);  // 2 m east
  EXPECT_NEAR(p.north, 10, 1e-12);
  EXPECT_NEAR(p.east, 22, 1e-12);
  EXPECT_NEAR(G::Azimuth({0, 1}, {0, 0}), 100, 1e-12);  // from the second to the first
  // (3, 4) on the north-east diagonal: (3 + 4) / √2.
  EXPECT_NEAR(G::ProjectOnDirection({3, 4}, {0, 0}, {1, 1}), 7 / std::sqrt(2.0), 1e-12);
}

TEST(XyzUnitTest, LineIntersectionCodes) {
  struct Case {
    TPlanePoint a1, a2, b1, b2;
    bool meet;
    double north, east;
    int within;
  } cases[] = {
      {{0, 0}, {10, 0}, {5, -5}, {5, 5}, true, 5, 0, 3},    // a cross
      {{0, 0}, {10, 0}, {5, 1}, {5, 5}, true, 5, 0, 1},     // on the first only
      {{0, 0}, {4, 0}, {5, -5}, {5, 5}, true, 5, 0, 2},     // on the second only
      {{0, 0}, {4, 0}, {5, 1}, {5, 5}, true, 5, 0, 0},      // on neither
      {{0, 0}, {10, 0}, {0, 10}, {10, 0}, true, 10, 0, 3},  // at an end of both
      {{0, 0}, {10, 0}, {0, 1}, {10, 1}, false, 0, 0, 0},   // parallel
      {{0, 0}, {10, 0}, {10, 1}, {0, 1}, false, 0, 0, 0},   // parallel, opposite
  };
  for (const Case& c : cases) {
    TPlanePoint at;
    int within = -1;
    EXPECT_EQ(G::LineIntersection(c.a1, c.a2, c.b1, c.b2, at, within), c.meet);
    if (!c.meet) continue;
    EXPECT_NEAR(at.north, c.north, 1e-9);
    EXPECT_NEAR(at.east, c.east, 1e-9);
    EXPECT_EQ(within, c.within);
  }
}

TEST(DrawCalcFunctionsTest, ZeroCountsAsAbsent) {
  struct Case {
    double a, b, max, min;
  } cases[] = {{5, 0, 5, 5}, {0, 7, 7, 7}, {5, 7, 7, 5}, {-3, 2, 2, -3}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(MaxNonZero(c.a, c.b), c.max) << c.a << " " << c.b;
    EXPECT_EQ(MinNonZero(c.a, c.b), c.min) << c.a << " " << c.b;
  }
}

}  // namespace
}  // namespace revevora
