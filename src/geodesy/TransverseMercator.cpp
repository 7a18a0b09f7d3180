/*
 * Projects between geographic coordinates and Transverse Mercator grid coordinates, and finds zone
 * central meridians. GeographicToGrid builds the meridian arc and the radii of curvature from a
 * and e·e. GridToGeographic starts from a footpoint latitude that uses f instead, then corrects it
 * in powers of the easting offset. Both end in RequireFiniteResult. CartesianToGrid and
 * GridToCartesian chain these with the Ellipsoid conversions, and the zone-list helpers map
 * central meridians to list entries and back.
 */
#include "geodesy/TransverseMercator.hpp"

#include <cmath>

#include "common/Error.hpp"
#include "geodesy/NumericGuard.hpp"

namespace revevora {
namespace {

// (1 − e²s²)^1.5 and ^0.5 as the radii of curvature need them.
struct Radii {
  long double rho;  // meridian radius of curvature
  long double nu;   // prime vertical radius of curvature
};

// Here w = 1 − e²sin²φ, and w·√w gives the 1.5 power from a single square root. At the equator w =
// 1, so ν = a and ρ = a(1 − e²).
Radii RadiiOfCurvature(long double a, long double e2, long double sinPhi) {
  const long double w = 1.0L - e2 * sinPhi * sinPhi;
  const long double sqrtW = std::sqrt(w);
  return {a * (1.0L - e2) / (w * sqrtW), a / sqrtW};
}

// Bounds the value before the cast to int, which has no defined result for NaN or for a value
// outside int's range.
int TruncatedDegrees(long double value) {
  if (!(std::isfinite(value) && std::fabs(value) <= 1.0e6L)) {
    throw RangeError("Boylam değeri geçersiz: dilim orta meridyeni bulunamaz");
  }
  return static_cast<int>(std::trunc(value));
}

}  // namespace

GridPoint GeographicToGrid(const TEllipsoidParams& ellipsoid, long double phi, long double lambda,
                           long double lambda0, long double k0) {
  const long double a = ellipsoid.a;
  // e² is taken as e·e here, while FootpointLatitude uses f, so the inverse depends on the record
  // keeping the two consistent.
  const long double e2 = ellipsoid.e * ellipsoid.e;
  const long double e4 = e2 * e2;
  const long double e6 = e4 * e2;

  const long double s = std::sin(phi);
  const long double c = std::cos(phi);
  const long double t = std::tan(phi);
  const long double w = lambda - lambda0;

  // a0 to a6 are the coefficients of the meridian arc series to e⁶. At φ = 0 every sine is 0 and m
  // = 0.
  const long double a0 = 1.0L - e2 / 4.0L - 3.0L * e4 / 64.0L - 5.0L * e6 / 256.0L;
  const long double a2 = (3.0L / 8.0L) * (e2 + e4 / 4.0L + 15.0L * e6 / 128.0L);
  const long double a4 = (15.0L / 256.0L) * (e4 + 3.0L * e6 / 4.0L);
  const long double a6 = 35.0L * e6 / 3072.0L;
  const long double m = a * (a0 * phi - a2 * std::sin(2.0L * phi) + a4 * std::sin(4.0L * phi) -
                             a6 * std::sin(6.0L * phi));

  const Radii radii = RadiiOfCurvature(a, e2, s);
  const long double rho = radii.rho;
  const long double nu = radii.nu;
  // psi = ν/ρ = w/(1 − e²), which is 1 when e is 0 and otherwise above 1.
  const long double psi = nu / rho;
  const long double psi2 = psi * psi;
  const long double psi3 = psi2 * psi;
  const long double psi4 = psi3 * psi;

  const long double t2 = t * t;
  const long double t4 = t2 * t2;
  const long double t6 = t4 * t2;
  const long double w2 = w * w;
  const long double w4 = w2 * w2;
  const long double w6 = w4 * w2;
  const long double w8 = w6 * w2;
  const long double c2 = c * c;
  const long double c3 = c2 * c;
  const long double c4 = c3 * c;
  const long double c5 = c4 * c;
  const long double c6 = c5 * c;
  const long double c7 = c6 * c;

  // t1, tt2 and t3 are the w², w⁴ and w⁶ terms inside the easting bracket. u1 to u4 below are the
  // northing terms in w² to w⁸.
  const long double t1 = (w2 / 6.0L) * c2 * (psi - t2);
  const long double tt2 =
      (w4 / 120.0L) * c4 *
      (4.0L * psi3 * (1.0L - 6.0L * t2) + psi2 * (1.0L + 8.0L * t2) - 2.0L * psi * t2 + t4);
  const long double t3 = (w6 / 5040.0L) * c6 * (61.0L - 479.0L * t2 + 179.0L * t4 - t6);

  const long double u1 = (w2 / 2.0L) * nu * s * c;
  const long double u2 = (w4 / 24.0L) * nu * s * c3 * (4.0L * psi2 + psi - t2);
  const long double u3 = (w6 / 720.0L) * nu * s * c5 *
                         (8.0L * psi4 * (11.0L - 24.0L * t2) - 28.0L * psi3 * (1.0L - 6.0L * t2) +
                          psi2 * (1.0L - 32.0L * t2) - 2.0L * psi * t2 + t4);
  const long double u4 =
      (w8 / 40320.0L) * nu * s * c7 * (1385.0L - 3111.0L * t2 + 543.0L * t4 - t6);

  GridPoint g;
  // k0 scales only the projected part; the false easting is added afterwards, unscaled.
  g.easting = k0 * nu * w * c * (1.0L + t1 + tt2 + t3) + kFalseEasting;
  g.northing = k0 * (m + u1 + u2 + u3 + u4);
  RequireFiniteResult({g.northing, g.easting});
  return g;
}

long double FootpointLatitude(long double a, long double f, long double northing) {
  // n is f/(2 − f), and g is the arc length per radian to n⁴. northing / g turns the northing into
  // an angle that the sine series corrects. The northing enters unscaled, which fits k0 = 1 only.
  const long double n = f / (2.0L - f);
  const long double n2 = n * n;
  const long double n3 = n2 * n;
  const long double n4 = n3 * n;
  const long double g =
      a * (1.0L - n) * (1.0L - n2) * (1.0L + 9.0L * n2 / 4.0L + 225.0L * n4 / 64.0L);
  const long double sigma = northing / g;
  const long double phi1 = sigma + (3.0L * n / 2.0L - 27.0L * n3 / 32.0L) * std::sin(2.0L * sigma) +
                           (21.0L * n2 / 16.0L - 55.0L * n4 / 32.0L) * std::sin(4.0L * sigma) +
                           (151.0L * n3 / 96.0L) * std::sin(6.0L * sigma) +
                           (1097.0L * n4 / 512.0L) * std::sin(8.0L * sigma);
  // A NaN northing, or a = 0 (which makes g 0), ends here as ArithmeticError.
  RequireFiniteResult({phi1});
  return phi1;
}

LatitudeLongitude GridToGeographic(const TEllipsoidParams& ellipsoid, long double northing,
                                   long double easting, long double lambda0) {
  const long double a = ellipsoid.a;
  const long double e2 = ellipsoid.e * ellipsoid.e;
  const long double eastingOffset = easting - kFalseEasting;
  const long double phi1 = FootpointLatitude(a, ellipsoid.f, northing);

  const long double s = std::sin(phi1);
  const long double t = std::tan(phi1);
  const Radii radii = RadiiOfCurvature(a, e2, s);
  const long double rho = radii.rho;
  const long double nu = radii.nu;
  const long double psi = nu / rho;
  const long double psi2 = psi * psi;
  const long double psi3 = psi2 * psi;
  const long double psi4 = psi3 * psi;
  const long double x = eastingOffset / nu;
  const long double x3 = x * x * x;
  const long double x5 = x3 * x * x;
  const long double x7 = x5 * x * x;
  const long double t2 = t * t;
  const long double t4 = t2 * t2;
  const long double t6 = t4 * t2;
  // tr multiplies every latitude term, so with φ1 = 0 the latitude stays φ1 and only the longitude
  // changes.
  const long double tr = t / rho;

  LatitudeLongitude g;
  g.phi =
      phi1 - tr * (x * eastingOffset / 2.0L) +
      tr * (x3 * eastingOffset / 24.0L) * (-4.0L * psi2 + 9.0L * psi * (1.0L - t2) + 12.0L * t2) -
      tr * (x5 * eastingOffset / 720.0L) *
          (8.0L * psi4 * (11.0L - 24.0L * t2) - 12.0L * psi3 * (21.0L - 71.0L * t2) +
           15.0L * psi2 * (15.0L - 98.0L * t2 + 15.0L * t4) +
           180.0L * psi * (5.0L * t2 - 3.0L * t4) + 360.0L * t4) +
      tr * (x7 * eastingOffset / 40320.0L) * (1385.0L + 3633.0L * t2 + 4095.0L * t4 + 1575.0L * t6);
  // With easting 500000, x is 0 and λ comes out as exactly λ0.
  g.lambda =
      lambda0 + (1.0L / std::cos(phi1)) *
                    (x - (x3 / 6.0L) * (psi + 2.0L * t2) +
                     (x5 / 120.0L) * (-4.0L * psi3 * (1.0L - 6.0L * t2) +
                                      psi2 * (9.0L - 68.0L * t2) + 72.0L * psi * t2 + 24.0L * t4) -
                     (x7 / 5040.0L) * (61.0L + 662.0L * t2 + 1320.0L * t4 + 720.0L * t6));
  RequireFiniteResult({g.phi, g.lambda});
  return g;
}

GridPoint CartesianToGrid(int zoneWidth, const TEllipsoidParams& ellipsoid, long double x,
                          long double y, long double z, long double lambda0) {
  // The width is checked before any conversion. lambda0 is used as given, whatever the width.
  long double k0 = 0.0L;
  if (zoneWidth == 3) {
    k0 = kScaleFactor3;
  } else if (zoneWidth == 6) {
    k0 = kScaleFactor6;
  } else {
    throw RangeError("Dilim genişliği 3 ya da 6 derece olmalıdır");
  }
  // The height from CartesianToGeographic is dropped, since a grid point carries none.
  const GeographicPoint g = CartesianToGeographic(ellipsoid, x, y, z);
  return GeographicToGrid(ellipsoid, g.phi, g.lambda, lambda0, k0);
}

CartesianPoint GridToCartesian(const TEllipsoidParams& ellipsoid, long double northing,
                               long double easting, long double h, long double lambda0) {
  const LatitudeLongitude g = GridToGeographic(ellipsoid, northing, easting, lambda0);
  return GeographicToCartesian(ellipsoid, g.phi, g.lambda, h);
}

int CentralMeridian3(long double longitudeDegrees) {
  // For example, 28.7° gives (28.7 + 1.5)/3 = 10.07, truncated to 10, so 30. 31.5° gives 11, so
  // 33. −2° gives trunc(−0.17) = 0, so 0.
  return TruncatedDegrees((longitudeDegrees + 1.5L) / 3.0L) * 3;
}

int CentralMeridian6(long double longitudeDegrees) {
  // For example, 33° gives trunc(5.5) = 5, so 33, and 36° gives 6, so 39.
  return TruncatedDegrees(longitudeDegrees / 6.0L) * 6 + 3;
}

// For example, CM 33 gives 3, and CM 22 gives −2/3, which truncates to entry 0. CM 21 gives −1,
// and CM 48 gives 8; both are refused.
std::optional<int> ZoneListEntry(int centralMeridian) {
  // trunc((CM − 24) / 3) as declared: toward zero, not floored.
  const int entry = (centralMeridian - kZoneListFirstMeridian) / kZoneListStep;
  if (entry < 0 || entry >= kZoneListSize) return std::nullopt;
  return entry;
}

// Undoes ZoneListEntry for multiples of 3: entry 7 gives 24 + 21 = 45.
int ZoneListMeridian(int entry) {
  if (!(entry >= 0 && entry < kZoneListSize)) {
    throw RangeError("D.O.M listesinde böyle bir dilim yok");
  }
  return kZoneListFirstMeridian + kZoneListStep * entry;
}

}  // namespace revevora
