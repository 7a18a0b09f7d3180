/*
 * Validates ellipsoid parameters and converts between Cartesian and geographic coordinates in
 * closed form, without iteration. Every result is passed through RequireFiniteResult.
 * MakeEllipsoidParams must run first: it validates the row and derives f, which both conversions
 * read together with a and, for the inverse direction, e.
 */
#include "geodesy/Ellipsoid.hpp"

#include <cmath>

#include "common/Error.hpp"
#include "geodesy/NumericGuard.hpp"

namespace revevora {

// Only a and inverseFlattening must be finite and within range. b and ePrime are rejected only
// when infinite, and e only when it is a number outside [0, 1); a NaN in any of these three
// passes.
void CheckEllipsoidRow(long double a, long double inverseFlattening, long double b, long double e,
                       long double ePrime) {
  // Written so that NaN fails every test it must fail.
  if (!(std::isfinite(a) && a > 0.0L))
    throw ArithmeticError(
        "Elipsoid parametreleri hatalı: büyük yarı eksen (Byk_Eksen_a) sıfırdan büyük bir sayı "
        "olmalıdır");
  if (!(std::isfinite(inverseFlattening) && inverseFlattening > 1.0L))
    throw ArithmeticError(
        "Elipsoid parametreleri hatalı: basıklığın tersi (BasiklikTersi) 1'den büyük bir sayı "
        "olmalıdır. Basıklık hesaplanamaz");
  if (std::isinf(b))
    throw ArithmeticError(
        "Elipsoid parametreleri hatalı: küçük yarı eksen (Kck_Eksen_b) sonlu bir sayı değil");
  if (!std::isnan(e) && !(e >= 0.0L && e < 1.0L))
    throw ArithmeticError(
        "Elipsoid parametreleri hatalı: birinci eksantrisite (Eksantrisite_1) 0 ile 1 arasında "
        "olmalıdır");
  if (std::isinf(ePrime))
    throw ArithmeticError(
        "Elipsoid parametreleri hatalı: ikinci eksantrisite (Eksantrisite_2) sonlu bir sayı "
        "değil");
}

TEllipsoidParams MakeEllipsoidParams(long double a, long double inverseFlattening, long double b,
                                     long double e, long double ePrime) {
  CheckEllipsoidRow(a, inverseFlattening, b, e, ePrime);
  TEllipsoidParams params;
  params.a = a;
  params.b = b;
  // inverseFlattening > 1 keeps f in (0, 1). For example, 300 gives f ≈ 0.00333.
  params.f = 1.0L / inverseFlattening;
  params.e = e;
  params.ePrime = ePrime;
  return params;
}

// Takes x before y, the reverse of std::atan2's order.
long double ArcTanXY(long double x, long double y) {
  const long double angle = std::atan2(y, x);
  RequireFiniteResult({angle});
  return angle;
}

long double Distance3D(long double x1, long double y1, long double z1, long double x2,
                       long double y2, long double z2) {
  const long double dx = x2 - x1;
  const long double dy = y2 - y1;
  const long double dz = z2 - z1;
  const long double distance = std::sqrt(dx * dx + dy * dy + dz * dz);
  RequireFiniteResult({distance});
  return distance;
}

GeographicPoint CartesianToGeographic(const TEllipsoidParams& ellipsoid, long double x,
                                      long double y, long double z) {
  const long double a = ellipsoid.a;
  const long double f = ellipsoid.f;
  const long double p = std::sqrt(x * x + y * y);
  // On the polar axis λ is undefined and z / p would divide by zero, so this case throws before
  // either is used.
  if (p == 0.0L) {
    throw ArithmeticError(
        "Nokta kutup ekseni üzerinde (X = Y = 0): coğrafi koordinat hesaplanamaz");
  }
  const long double r = std::sqrt(p * p + z * z);
  const long double e2 = ellipsoid.e * ellipsoid.e;

  // μ is an auxiliary latitude that feeds the cubed sine and cosine terms of the one-step latitude
  // formula.
  const long double mu = std::atan((z / p) * ((1.0L - f) + e2 * a / r));
  const long double sinMu = std::sin(mu);
  const long double cosMu = std::cos(mu);
  GeographicPoint g;
  g.phi = ArcTanXY((1.0L - f) * (p - e2 * a * cosMu * cosMu * cosMu),
                   z * (1.0L - f) + e2 * a * sinMu * sinMu * sinMu);
  g.lambda = ArcTanXY(x, y);
  const long double sinPhi = std::sin(g.phi);
  // Height comes from projecting (p, z) onto the normal at φ and subtracting a·√(1 − e² sin²φ).
  g.h = p * std::cos(g.phi) + z * sinPhi - a * std::sqrt(1.0L - e2 * sinPhi * sinPhi);
  RequireFiniteResult({g.phi, g.lambda, g.h});
  return g;
}

CartesianPoint GeographicToCartesian(const TEllipsoidParams& ellipsoid, long double phi,
                                     long double lambda, long double h) {
  const long double a = ellipsoid.a;
  const long double f = ellipsoid.f;
  const long double sinPhi = std::sin(phi);
  const long double cosPhi = std::cos(phi);
  // Uses f(2 − f) from the flattening instead of ellipsoid.e² to get the prime-vertical radius n.
  const long double n = a / std::sqrt(1.0L - sinPhi * sinPhi * f * (2.0L - f));
  CartesianPoint c;
  c.x = (n + h) * cosPhi * std::cos(lambda);
  c.y = (n + h) * cosPhi * std::sin(lambda);
  // (1 − f)² is 1 − f(2 − f), which shortens n on the polar axis.
  c.z = ((1.0L - f) * (1.0L - f) * n + h) * sinPhi;
  RequireFiniteResult({c.x, c.y, c.z});
  return c;
}

}  // namespace revevora
