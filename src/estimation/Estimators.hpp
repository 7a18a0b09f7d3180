#pragma once
// The two velocity estimators of the velocity sheet, on plain numbers: the
// inverse-distance weighted average of the selected reference velocities, and the
// first-degree surface polynomial without constant term in the normalised
// Cartesian coordinates, fitted by least squares. They know no tables; the sheet
// prepares the reference points and writes the results.
//
// All arithmetic is in long double. A result that is not finite is an
// ArithmeticError with a Turkish message, never a NaN handed on.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "estimation/MatrixCalc.hpp"

namespace revevora {

// A selected reference point of one run, carried to the measurement epoch.
struct TReferencePoint {
  std::string NO;
  long double ShiftedX = 0.0L, ShiftedY = 0.0L, ShiftedZ = 0.0L;
  long double NormX = 0.0L, NormY = 0.0L, NormZ = 0.0L;  // surface polynomial only
  long double Vx = 0.0L, Vy = 0.0L, Vz = 0.0L;
};

using TVelocity = std::array<long double, 3>;

// A new point within this distance (m, inclusive) of a reference is that reference.
inline constexpr long double kSamePointDistance = 0.5L;

// Inverse-distance (power 1) weighted mean of the references' velocities at the
// point (x, y, z), each component rounded to four decimals (halves away from
// zero). None when a reference lies within kSamePointDistance: the point is a
// reference itself. Throws ArithmeticError for a coordinate that is not a number,
// RangeError without references.
std::optional<TVelocity> WeightedAverageVelocity(const std::vector<TReferencePoint>& references,
                                                 long double x, long double y, long double z);

// Rounds to four decimals as the number text "0.0000" does, halves away from zero,
// and gives the double nearest to that decimal; any finite value (1e300 stays
// 1e300). Throws ArithmeticError for a value that is not finite or beyond a double.
double RoundTo4(long double value);

// The surface polynomial: its matrices live for the whole run of the program and
// are sized once by CreateEstimationMatrices; each run fits anew.
struct TSurfacePolynomial {
  double MeanX = 0.0, MeanY = 0.0, MeanZ = 0.0;
  TMatris Identity3, NormalMatrix, NormalInverse, RightHandSide, BlockInverse, Coefficients,
      PointRow, PointDesign, PointVelocity;
};

// Identity3; RightHandSide and Coefficients 9 × 1, NormalInverse and NormalMatrix
// 3 × 3, PointRow 1 × 3, PointVelocity 3 × 1, all zero.
void CreateEstimationMatrices(TSurfacePolynomial& p);

// The fit over `references` (at least 3) with the sums of their shifted
// coordinates: means, each reference's normalised coordinates, and the nine
// coefficients (aₓ, bₓ, cₓ, a_y, … c_z). Throws ArithmeticError with a Turkish
// message for a zero mean or a singular normal matrix (the references lie on one
// plane through the origin of the normalised coordinates), before the
// coefficients change; RangeError for fewer than 3 references.
void SolveSurfaceCoefficients(TSurfacePolynomial& p, std::vector<TReferencePoint>& references,
                              double sumX, double sumY, double sumZ);
// The same fit with the sums formed here, in double precision in the order of
// `references`: the sums a run of the velocity sheet forms.
void SolveSurfaceCoefficients(TSurfacePolynomial& p, std::vector<TReferencePoint>& references);

// The fitted polynomial at the point (x, y, z), unrounded. Throws ArithmeticError
// when a component is not finite.
TVelocity PolynomialVelocity(TSurfacePolynomial& p, long double x, long double y, long double z);

// Messages of the estimators.
inline constexpr const char* kZeroMeanMessage =
    "Seçili TUTGA noktalarının koordinat ortalamalarından biri sıfır. Yüzey polinomu "
    "kurulamıyor!";
inline constexpr const char* kSingularMessage =
    "Seçili TUTGA noktalarıyla yüzey polinomunun normal denklemleri çözülemiyor (tekil "
    "matris). Başka noktalar seçin ya da Ağırlıklı Ortalama yöntemini kullanın!";
inline constexpr const char* kNotFiniteMessage =
    "Hız kestirimi sonlu bir değer vermedi. Nokta koordinatlarını denetleyin!";

}  // namespace revevora
