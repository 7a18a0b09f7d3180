/*
 * Implements the inverse-distance weighted average, its four-decimal rounding, and the
 * least-squares surface polynomial. CreateEstimationMatrices must size Identity3 before a fit,
 * because the fit's block inverse is Identity3's Kronecker product with the inverted normal
 * matrix. SolveSurfaceCoefficients divides each reference by the coordinate means, writes those
 * normalised values back into the references, and solves one shared 3 × 3 normal system for all
 * three velocity components. PolynomialVelocity then applies the stored means and nine
 * coefficients to a new point.
 */
#include "estimation/Estimators.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "common/Error.hpp"

namespace revevora {
namespace {

bool Finite(long double v) { return std::isfinite(v); }

}  // namespace

// RoundTo4(1.23456) scales to 12345.6, rounds to 12346, writes "12346e-4", and reads back the
// double nearest 1.2346.
double RoundTo4(long double value) {
  if (!Finite(value)) throw ArithmeticError(kNotFiniteMessage);
  // From 2^63 on every extended number is whole: it is its own four-decimal value,
  // and the text below, written into a fixed buffer, would not hold it.
  if (std::fabs(value) >= 0x1p63L) {
    // A long double beyond double's range becomes infinite here and is refused.
    const double whole = static_cast<double>(value);
    if (!std::isfinite(whole)) throw ArithmeticError(kNotFiniteMessage);
    return whole;
  }
  // Through the decimal text, as the number format does: the stored value is the
  // double nearest to the four-decimal text, not a scaled-and-divided binary value.
  const long double scaled = value * 10000.0L;
  // Halves are rounded on the scaled value: 2.5 becomes 3 and −2.5 becomes −3.
  const long double whole = std::round(scaled);  // halves away from zero
  if (whole == 0.0L) return 0.0;  // no "-0" for a small negative value
  char text[64];                  // below 2^63 · 10^4: at most 23 digits
  // The whole number with "e-4" appended lets strtod do the decimal-to-binary rounding in one
  // step.
  std::snprintf(text, sizeof text, "%.0Lfe-4", whole);
  return std::strtod(text, nullptr);
}

std::optional<TVelocity> WeightedAverageVelocity(const std::vector<TReferencePoint>& references,
                                                 long double x, long double y, long double z) {
  if (references.empty()) throw RangeError("Hız kestirimi için referans noktası yok");
  if (!Finite(x) || !Finite(y) || !Finite(z)) throw ArithmeticError(kNotFiniteMessage);
  long double sw = 0.0L, sx = 0.0L, sy = 0.0L, sz = 0.0L;
  for (const TReferencePoint& r : references) {
    const long double dx = x - r.ShiftedX, dy = y - r.ShiftedY, dz = z - r.ShiftedZ;
    const long double d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // The negated test catches both d ≤ kSamePointDistance and a NaN distance; only the NaN then
    // throws, and a near reference gives no estimate.
    if (!(d > kSamePointDistance)) {
      if (!Finite(d)) throw ArithmeticError(kNotFiniteMessage);
      return std::nullopt;
    }
    // Weight is 1/d: references 1000 m and 3000 m away get weights 0.001 and 0.000333, so the
    // nearer one carries three quarters of the mean.
    const long double w = 1.0L / d;
    sw += w;
    sx += r.Vx * w;
    sy += r.Vy * w;
    sz += r.Vz * w;
  }
  return TVelocity{RoundTo4(sx / sw), RoundTo4(sy / sw), RoundTo4(sz / sw)};
}

void CreateEstimationMatrices(TSurfacePolynomial& p) {
  // Resetting the whole struct also discards any earlier means and coefficients.
  p = TSurfacePolynomial{};
  SetMatrixSize(p.Identity3, 3, 3);
  for (int i = 0; i < 3; ++i) p.Identity3[i][i] = 1.0L;
  SetMatrixSize(p.RightHandSide, 9, 1);
  SetMatrixSize(p.Coefficients, 9, 1);
  SetMatrixSize(p.NormalInverse, 3, 3);
  SetMatrixSize(p.NormalMatrix, 3, 3);
  SetMatrixSize(p.PointRow, 1, 3);
  SetMatrixSize(p.PointVelocity, 3, 1);
}

void SolveSurfaceCoefficients(TSurfacePolynomial& p, std::vector<TReferencePoint>& references,
                              double sumX, double sumY, double sumZ) {
  const std::size_t n = references.size();
  if (n < 3) throw RangeError("Yüzey polinomu için en az 3 TUTGA noktası seçilmelidir!");
  const double meanX = sumX / static_cast<double>(n);
  const double meanY = sumY / static_cast<double>(n);
  const double meanZ = sumZ / static_cast<double>(n);
  // A zero mean would divide by zero in the normalisation below; a non-finite mean would spread
  // NaN through every sum.
  if (meanX == 0.0 || meanY == 0.0 || meanZ == 0.0 || !std::isfinite(meanX) ||
      !std::isfinite(meanY) || !std::isfinite(meanZ))
    throw ArithmeticError(kZeroMeanMessage);

  long double stt = 0, suu = 0, svv = 0, stu = 0, stv = 0, suv = 0;
  long double rhs[9] = {};
  for (TReferencePoint& r : references) {
    // The normalised values are written into the caller's references as well as summed.
    const long double t = r.ShiftedX / meanX, u = r.ShiftedY / meanY, v = r.ShiftedZ / meanZ;
    r.NormX = t;
    r.NormY = u;
    r.NormZ = v;
    stt += t * t;
    suu += u * u;
    svv += v * v;
    stu += t * u;
    stv += t * v;
    suv += u * v;
    const long double vel[3] = {r.Vx, r.Vy, r.Vz};
    // The right-hand side is laid out per component: entries 3c, 3c+1 and 3c+2 hold Σt·V, Σu·V and
    // Σv·V for component c.
    for (int c = 0; c < 3; ++c) {
      rhs[3 * c] += t * vel[c];
      rhs[3 * c + 1] += u * vel[c];
      rhs[3 * c + 2] += v * vel[c];
    }
  }
  // The symmetric matrix is the sum of (t,u,v)ᵀ(t,u,v); all three components share it, since they
  // share the design.
  TMatris normal{{stt, stu, stv}, {stu, suu, suv}, {stv, suv, svv}};
  TMatris inverse;
  try {
    // Any inversion failure is reported as the singular-matrix message.
    MatrixInverse(normal, inverse);
  } catch (const ArithmeticError&) {
    throw ArithmeticError(kSingularMessage);
  }
  TMatris right(9, TMatrisRow(1));
  for (int i = 0; i < 9; ++i) right[i][0] = rhs[i];
  TMatris block, coefficients;
  // The block diagonal holds three copies of the inverse, so multiplying by the 9 × 1 right-hand
  // side solves each component's three coefficients independently.
  KroneckerProduct(p.Identity3, inverse, block);
  MatrixMultiply(block, right, coefficients);
  // This check comes before any assignment, so a non-finite solution leaves p's previous fit
  // untouched.
  for (const TMatrisRow& row : coefficients)
    if (!Finite(row[0])) throw ArithmeticError(kSingularMessage);

  // Only a complete fit replaces the previous one.
  p.MeanX = meanX;
  p.MeanY = meanY;
  p.MeanZ = meanZ;
  p.NormalMatrix = std::move(normal);
  p.NormalInverse = std::move(inverse);
  p.RightHandSide = std::move(right);
  p.BlockInverse = std::move(block);
  p.Coefficients = std::move(coefficients);
}

void SolveSurfaceCoefficients(TSurfacePolynomial& p, std::vector<TReferencePoint>& references) {
  // The sums are built in double and in vector order, and are then passed to the general overload.
  double sumX = 0.0, sumY = 0.0, sumZ = 0.0;
  for (const TReferencePoint& r : references) {
    sumX += static_cast<double>(r.ShiftedX);
    sumY += static_cast<double>(r.ShiftedY);
    sumZ += static_cast<double>(r.ShiftedZ);
  }
  SolveSurfaceCoefficients(p, references, sumX, sumY, sumZ);
}

TVelocity PolynomialVelocity(TSurfacePolynomial& p, long double x, long double y, long double z) {
  // The product of the Kronecker design row and the coefficients, written out: it
  // runs for every new point, and the 3 × 9 design is two thirds zeros.
  const long double t = x / p.MeanX, u = y / p.MeanY, v = z / p.MeanZ;
  p.PointRow = {{t, u, v}};
  if (MatrixRowCount(p.PointVelocity) != 3) SetMatrixSize(p.PointVelocity, 3, 1);
  // A polynomial whose Coefficients were never sized to nine rows is refused rather than read out
  // of range.
  if (MatrixRowCount(p.Coefficients) != 9) throw RangeError("Yüzey polinomu kurulmadı");
  TVelocity result{};
  for (int c = 0; c < 3; ++c) {
    // Component c is a_c·t + b_c·u + c_c·v. With all coefficients 0.01 and t = u = v = 1, each
    // component is 0.03 m/year.
    result[c] = p.Coefficients[3 * c][0] * t + p.Coefficients[3 * c + 1][0] * u +
                p.Coefficients[3 * c + 2][0] * v;
    if (!Finite(result[c])) throw ArithmeticError(kNotFiniteMessage);
    p.PointVelocity[c][0] = result[c];
  }
  return result;
}

}  // namespace revevora
