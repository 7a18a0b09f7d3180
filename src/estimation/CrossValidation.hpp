#pragma once
// How far to trust an estimated velocity, measured on the reference stations
// themselves: leave-one-out cross-validation of the two velocity estimators, and
// where a new point stands against the references (nearest reference, inside or
// outside their outline).
//
// Leave-one-out: every reference in turn is taken out of the set and estimated
// from the others as if it were a new point measured at its carried coordinates
// (ShiftedX, ShiftedY, ShiftedZ), by exactly the functions the velocity sheet's
// run calls, with their rules: WeightedAverageVelocity (four decimals, refused
// when another reference lies within kSamePointDistance), and
// SolveSurfaceCoefficients over the others followed by PolynomialVelocity
// (unrounded, as the run stores it; refused when the fit cannot be made, with the
// fit's message). Each estimate needs 3 references, so the set needs at least 4.
//
// Residuals are known minus estimated: dX, dY, dZ in m/year, and the same vector
// turned into the station's local north, east, up frame in mm/year, the frame
// taken from the geodetic latitude and longitude of the station's carried
// coordinates on the given ellipsoid. The summary's horizontal residual is
// √(dN² + dE²) and its vertical one |dU|, both in mm/year.
//
// The figures measure how well a method interpolates between the stations of this
// network; they say nothing of a point far from every station, where both methods
// extrapolate. That is what the standing of a point (below) tells.
//
// Units: metres, m/year, mm/year, km where named; computation in long double.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "estimation/Estimators.hpp"
#include "geodesy/Ellipsoid.hpp"

namespace revevora {

// The estimators by the velocity sheet's method list: 0 weighted average, 1 surface
// polynomial.
inline constexpr int kWeightedAverageMethod = 0;
inline constexpr int kSurfacePolynomialMethod = 1;

// The smallest reference set leave-one-out works on: each estimate needs 3.
inline constexpr std::size_t kMinCrossValidationReferences = 4;

// One reference station, left out and estimated from the others.
struct TCrossValidationRecord {
  std::string NO;
  TVelocity Known{};                   // m/year
  std::optional<TVelocity> Estimated;  // m/year; none when refused
  std::string Refusal;                 // why it was refused (Turkish); empty otherwise
  TVelocity Residual{};                // known − estimated, dX dY dZ, m/year (0 when refused)
  long double dN = 0.0L, dE = 0.0L, dU = 0.0L;  // the same, local frame, mm/year
  long double Horizontal() const;               // √(dN² + dE²), mm/year
};

struct TCrossValidationSummary {
  int Estimated = 0;  // stations with an estimate
  int Refused = 0;
  // Over the estimated stations, mm/year; none when no station was estimated.
  std::optional<long double> HorizontalRms, HorizontalMax, VerticalRms, VerticalMax;
  std::string HorizontalMaxNO, VerticalMaxNO;  // the station with the largest (first of equals)
};

struct TCrossValidation {
  int Method = kWeightedAverageMethod;
  std::vector<TCrossValidationRecord> Records;  // in the order of the references
  TCrossValidationSummary Summary;
};

// Leave-one-out over `references` (their carried coordinates and velocities; the
// normalised fields are not read) with `method`. Throws RangeError for fewer than
// kMinCrossValidationReferences references or another method; a station the
// estimator refuses is a record with its reason, not an error.
TCrossValidation CrossValidate(const std::vector<TReferencePoint>& references, int method,
                               const TEllipsoidParams& ellipsoid);

// RMS and largest of the records' horizontal and vertical residuals, and how many
// were refused.
TCrossValidationSummary SummariseCrossValidation(
    const std::vector<TCrossValidationRecord>& records);

// Of both methods over one reference set (indexed by method), the one with the
// smaller horizontal RMS; none when either has no estimate or the two are equal.
std::optional<int> BetterMethod(const TCrossValidation& weighted,
                                const TCrossValidation& polynomial);

// The reason of a station the weighted average refuses.
inline constexpr const char* kNearReferenceRefusal =
    "0,5 m içinde başka bir TUTGA noktası var; ağırlıklı ortalama bu noktayı kestirmez.";

// --- Where a new point stands ---------------------------------------------------------

// The horizontal outline (convex hull) of a reference set, in a local plane: east
// and north on the plane tangent to the ellipsoid under the references' centroid.
// The local plane is chosen over the sheet's grid coordinates because it needs no
// zone (the run does not either) and is the same whichever zone is selected; over
// a network of a few hundred kilometres the plane's departure from the ellipsoid
// moves the outline by far less than the stations' spacing, which is all the
// inside-or-outside question needs. A point within a millimetre of the outline
// counts as inside; for references on one line (or one point) the outline is that
// segment and only points on it are inside.
class TReferenceOutline {
 public:
  // Throws RangeError without references.
  TReferenceOutline(const std::vector<TReferencePoint>& references,
                    const TEllipsoidParams& ellipsoid);
  bool Contains(long double x, long double y, long double z) const;
  // East and north of a Cartesian point in the local plane, m.
  std::pair<long double, long double> Plane(long double x, long double y, long double z) const;
  // The outline's corners, counter-clockwise (east, north), m.
  const std::vector<std::pair<long double, long double>>& Corners() const { return corners_; }

 private:
  long double x0_ = 0, y0_ = 0, z0_ = 0;
  long double sinPhi_ = 0, cosPhi_ = 1, sinLambda_ = 0, cosLambda_ = 1;
  std::vector<std::pair<long double, long double>> corners_;
};

struct TPointStanding {
  std::string NearestNO;                // the nearest reference
  long double NearestDistanceKm = 0.0L;  // spatial distance to it, km
  bool OutsideOutline = false;
};

// The nearest of `references` (spatial distance to the carried coordinates, as the
// weighted average measures it) and whether the point lies outside `outline`.
// Throws RangeError without references.
TPointStanding PointStanding(const std::vector<TReferencePoint>& references,
                             const TReferenceOutline& outline, long double x, long double y,
                             long double z);

}  // namespace revevora
