// The conversions against GeographicLib over Turkey and its neighbours: latitudes
// 34° to 44°, longitudes 24° to 46°, heights −100 m to 5000 m.
//
// Tolerances are what the formulas as kept reach there: Bowring's single step stays
// within 1e-11 rad and 1 µm, the Redfearn series within 0.3 mm of the exact Transverse
// Mercator in 3° zones (k0 = 1, up to 1.5° from the central meridian) and 6° zones
// (k0 = 0.9996, up to 3°). A larger difference means a transcription error in a term.
#include <gtest/gtest.h>

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/TransverseMercatorExact.hpp>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

#include "geodesy/Ellipsoid.hpp"
#include "geodesy/TransverseMercator.hpp"

namespace revevora {
namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kDeg = kPi / 180.0L;
constexpr double kA = 6378137.0;
constexpr double kInverseF = 298.257222101;

TEllipsoidParams Grs80() {
  const long double f = 1.0L / kInverseF;
  const long double e = std::sqrt(2.0L * f - f * f);
  return MakeEllipsoidParams(kA, kInverseF, kA * (1.0L - f), e, std::sqrt(e * e / (1.0L - e * e)));
}

// Largest difference seen, recorded so the test output tells how close we are.
struct Worst {
  long double value = 0.0L;
  void See(long double difference) { value = std::max(value, std::fabs(difference)); }
  std::string Text() const {
    char text[32];
    std::snprintf(text, sizeof text, "%.3e", static_cast<double>(value));
    return text;
  }
};

TEST(Oracle, CartesianToGeographicAgreesWithGeocentric) {
  const GeographicLib::Geocentric oracle(kA, 1.0 / kInverseF);
  const TEllipsoidParams grs80 = Grs80();
  Worst latitude, longitude, height, forward;
  for (double lat = 34.0; lat <= 44.0; lat += 0.5) {
    for (double lon = 24.0; lon <= 46.0; lon += 1.0) {
      for (const double h : {-100.0, 0.0, 850.0, 2500.0, 5000.0}) {
        double x, y, z;
        oracle.Forward(lat, lon, h, x, y, z);
        double latBack, lonBack, hBack;
        oracle.Reverse(x, y, z, latBack, lonBack, hBack);

        const GeographicPoint g = CartesianToGeographic(grs80, x, y, z);
        latitude.See(g.phi - latBack * kDeg);
        longitude.See(g.lambda - lonBack * kDeg);
        height.See(g.h - hBack);

        const CartesianPoint c = GeographicToCartesian(grs80, lat * kDeg, lon * kDeg, h);
        forward.See(Distance3D(c.x, c.y, c.z, x, y, z));
      }
    }
  }
  RecordProperty("worst_latitude_rad", latitude.Text());
  RecordProperty("worst_longitude_rad", longitude.Text());
  RecordProperty("worst_height_m", height.Text());
  RecordProperty("worst_forward_m", forward.Text());
  EXPECT_LT(latitude.value, 1e-11L);
  EXPECT_LT(longitude.value, 1e-11L);
  EXPECT_LT(height.value, 1e-6L);
  EXPECT_LT(forward.value, 1e-6L);  // a closed form: only rounding separates them
}

struct ZoneCase {
  const char* name;
  double k0;
  double halfWidth;  // degrees from the central meridian
};

TEST(Oracle, ForwardTransverseMercatorAgreesWithExactProjection) {
  const TEllipsoidParams grs80 = Grs80();
  for (const ZoneCase zone : {ZoneCase{"3 degree", 1.0, 1.5}, ZoneCase{"6 degree", 0.9996, 3.0}}) {
    SCOPED_TRACE(zone.name);
    const GeographicLib::TransverseMercatorExact oracle(kA, 1.0 / kInverseF, zone.k0);
    Worst northing, easting;
    for (const double lon0 : {27.0, 33.0, 39.0, 45.0}) {
      for (double lat = 34.0; lat <= 44.0; lat += 0.5) {
        for (double offset = -zone.halfWidth; offset <= zone.halfWidth;
             offset += zone.halfWidth / 4) {
          double x, y;
          oracle.Forward(lon0, lat, lon0 + offset, x, y);
          const GridPoint g =
              GeographicToGrid(grs80, lat * kDeg, (lon0 + offset) * kDeg, lon0 * kDeg, zone.k0);
          northing.See(g.northing - y);
          easting.See(g.easting - kFalseEasting - x);
        }
      }
    }
    RecordProperty(std::string("worst_northing_m_") + (zone.k0 == 1.0 ? "3" : "6"),
                   northing.Text());
    RecordProperty(std::string("worst_easting_m_") + (zone.k0 == 1.0 ? "3" : "6"), easting.Text());
    EXPECT_LT(northing.value, 0.3e-3L);
    EXPECT_LT(easting.value, 0.3e-3L);
  }
}

TEST(Oracle, InverseAfterForwardReturnsWithinAFractionOfAMillimetre) {
  const TEllipsoidParams grs80 = Grs80();
  Worst ground;
  for (const double lon0 : {24.0, 33.0, 45.0}) {
    for (double lat = 34.0; lat <= 44.0; lat += 0.5) {
      for (double offset = -1.5; offset <= 1.5; offset += 0.25) {
        const long double phi = lat * kDeg;
        const long double lambda = (lon0 + offset) * kDeg;
        const GridPoint g = GeographicToGrid(grs80, phi, lambda, lon0 * kDeg, 1.0L);
        const LatitudeLongitude back = GridToGeographic(grs80, g.northing, g.easting, lon0 * kDeg);
        const long double north = (back.phi - phi) * grs80.a;
        const long double east = (back.lambda - lambda) * grs80.a * std::cos(phi);
        ground.See(std::hypot(north, east));
      }
    }
  }
  RecordProperty("worst_ground_m", ground.Text());
  EXPECT_LT(ground.value, 0.3e-3L);
}

}  // namespace
}  // namespace revevora
