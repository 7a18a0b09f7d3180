/*
 * Measures how well each velocity estimator interpolates, and where a new point stands against the
 * references. CrossValidate builds, for each station, a copy of the references without it.
 * EstimateLeftOut runs the chosen estimator on that copy, so the normalised coordinates a
 * polynomial fit writes land in the copy and not in the caller's vector. The residual is turned
 * into local north, east and up in mm/year, and SummariseCrossValidation reduces the records.
 * TReferenceOutline fixes a tangent plane at the references' centroid when it is built and keeps
 * the convex hull there; Plane and Contains reuse that stored frame, and PointStanding pairs a
 * nearest-reference search with Contains.
 */
#include "estimation/CrossValidation.hpp"

#include <algorithm>
#include <cmath>

#include "common/Error.hpp"

namespace revevora {
namespace {

// A point this close to the outline (m) is on it.
constexpr long double kOutlineTolerance = 0.001L;

// The sines and cosines of the geodetic latitude and longitude, all that ToLocal needs to rotate a
// vector.
struct LocalFrame {
  long double sinPhi, cosPhi, sinLambda, cosLambda;
};

// Only phi and lambda of the geographic point are used; the frame does not depend on height.
LocalFrame FrameAt(const TEllipsoidParams& ellipsoid, long double x, long double y, long double z) {
  const GeographicPoint g = CartesianToGeographic(ellipsoid, x, y, z);
  return {std::sin(g.phi), std::cos(g.phi), std::sin(g.lambda), std::cos(g.lambda)};
}

// (north, east, up) of the Cartesian vector (dx, dy, dz).
void ToLocal(const LocalFrame& f, long double dx, long double dy, long double dz, long double& n,
             long double& e, long double& u) {
  // The three rows are orthonormal, so n² + e² + u² equals dx² + dy² + dz²: the rotation changes
  // the residual's direction, not its length.
  n = -f.sinPhi * f.cosLambda * dx - f.sinPhi * f.sinLambda * dy + f.cosPhi * dz;
  e = -f.sinLambda * dx + f.cosLambda * dy;
  u = f.cosPhi * f.cosLambda * dx + f.cosPhi * f.sinLambda * dy + f.sinPhi * dz;
}

// `others` is not const because SolveSurfaceCoefficients writes NormX, NormY and NormZ into it.
// Only ArithmeticError becomes a refusal; a RangeError still reaches the caller.
std::optional<TVelocity> EstimateLeftOut(std::vector<TReferencePoint>& others, int method,
                                         const TReferencePoint& station, std::string& refusal) {
  try {
    if (method == kWeightedAverageMethod) {
      auto v = WeightedAverageVelocity(others, station.ShiftedX, station.ShiftedY,
                                       station.ShiftedZ);
      if (!v) refusal = kNearReferenceRefusal;
      return v;
    }
    // A fresh polynomial for each station, so no coefficients or means from the previous left-out
    // station can be read if this fit fails.
    TSurfacePolynomial polynomial;
    CreateEstimationMatrices(polynomial);
    SolveSurfaceCoefficients(polynomial, others);
    return PolynomialVelocity(polynomial, station.ShiftedX, station.ShiftedY, station.ShiftedZ);
  } catch (const ArithmeticError& e) {
    refusal = e.what();
    return std::nullopt;
  }
}

// The z component of (a − o) × (b − o); it is positive when o, a, b turn counter-clockwise. For o
// (0,0), a (1,0), b (0,1) it is 1·1 − 0·0 = 1.
long double Cross(const std::pair<long double, long double>& o,
                  const std::pair<long double, long double>& a,
                  const std::pair<long double, long double>& b) {
  return (a.first - o.first) * (b.second - o.second) - (a.second - o.second) * (b.first - o.first);
}

long double Length(const std::pair<long double, long double>& a,
                   const std::pair<long double, long double>& b) {
  return std::hypot(b.first - a.first, b.second - a.second);
}

// Distance of p from the segment ab, m.
long double SegmentDistance(const std::pair<long double, long double>& a,
                            const std::pair<long double, long double>& b,
                            const std::pair<long double, long double>& p) {
  const long double ex = b.first - a.first, ey = b.second - a.second;
  const long double len2 = ex * ex + ey * ey;
  // s is where p projects onto the line, as a fraction of ab; a zero-length segment measures from
  // a.
  long double s = len2 > 0 ? ((p.first - a.first) * ex + (p.second - a.second) * ey) / len2 : 0;
  // Clamping measures to the segment, not the whole line. For a (0,0), b (10,0), p (15,3), s = 1.5
  // becomes 1, giving hypot(5, 3) ≈ 5.83 m.
  s = std::clamp(s, 0.0L, 1.0L);
  return std::hypot(p.first - (a.first + s * ex), p.second - (a.second + s * ey));
}

}  // namespace

long double TCrossValidationRecord::Horizontal() const { return std::hypot(dN, dE); }

TCrossValidation CrossValidate(const std::vector<TReferencePoint>& references, int method,
                               const TEllipsoidParams& ellipsoid) {
  // The method is checked first, so an unknown method is reported even for too few references.
  if (method != kWeightedAverageMethod && method != kSurfacePolynomialMethod)
    throw RangeError("Bilinmeyen kestirim yöntemi");
  if (references.size() < kMinCrossValidationReferences)
    throw RangeError("Çapraz doğrulama için en az 4 TUTGA noktası seçilmelidir!");
  TCrossValidation result;
  result.Method = method;
  // Each pass copies n − 1 references and makes one estimate, so the whole run makes n fits or
  // weighted averages.
  for (std::size_t k = 0; k < references.size(); ++k) {
    const TReferencePoint& station = references[k];
    std::vector<TReferencePoint> others;
    others.reserve(references.size() - 1);
    for (std::size_t i = 0; i < references.size(); ++i)
      if (i != k) others.push_back(references[i]);

    TCrossValidationRecord record;
    record.NO = station.NO;
    record.Known = {station.Vx, station.Vy, station.Vz};
    // Refusal is written only when the estimator refuses; Residual and dN, dE, dU then stay zero.
    record.Estimated = EstimateLeftOut(others, method, station, record.Refusal);
    if (record.Estimated) {
      for (int c = 0; c < 3; ++c) record.Residual[c] = record.Known[c] - (*record.Estimated)[c];
      const LocalFrame frame =
          FrameAt(ellipsoid, station.ShiftedX, station.ShiftedY, station.ShiftedZ);
      ToLocal(frame, record.Residual[0], record.Residual[1], record.Residual[2], record.dN,
              record.dE, record.dU);
      // The scaling comes after the rotation, from m/year to mm/year: a 0.0012 m/year north
      // residual becomes 1.2.
      record.dN *= 1000.0L;
      record.dE *= 1000.0L;
      record.dU *= 1000.0L;
    }
    result.Records.push_back(std::move(record));
  }
  result.Summary = SummariseCrossValidation(result.Records);
  return result;
}

TCrossValidationSummary SummariseCrossValidation(
    const std::vector<TCrossValidationRecord>& records) {
  TCrossValidationSummary s;
  long double sumH = 0.0L, sumV = 0.0L;
  for (const TCrossValidationRecord& r : records) {
    // A refused record counts only toward Refused; it enters neither the RMS nor the maxima.
    if (!r.Estimated) {
      ++s.Refused;
      continue;
    }
    ++s.Estimated;
    const long double h = r.Horizontal(), v = std::fabs(r.dU);
    sumH += h * h;
    sumV += v * v;
    // The strict comparison keeps the first of equal values, so the earlier station's NO is kept.
    if (!s.HorizontalMax || h > *s.HorizontalMax) {
      s.HorizontalMax = h;
      s.HorizontalMaxNO = r.NO;
    }
    if (!s.VerticalMax || v > *s.VerticalMax) {
      s.VerticalMax = v;
      s.VerticalMaxNO = r.NO;
    }
  }
  // RMS is the square root of the mean of squares: horizontal residuals of 3 and 4 mm/year give
  // √(25/2) ≈ 3.54. With no estimate, the optionals stay empty.
  if (s.Estimated > 0) {
    s.HorizontalRms = std::sqrt(sumH / s.Estimated);
    s.VerticalRms = std::sqrt(sumV / s.Estimated);
  }
  return s;
}

// The returned value is the Method field of the winner, not its argument position.
std::optional<int> BetterMethod(const TCrossValidation& weighted,
                                const TCrossValidation& polynomial) {
  const auto& a = weighted.Summary.HorizontalRms;
  const auto& b = polynomial.Summary.HorizontalRms;
  if (!a || !b || *a == *b) return std::nullopt;
  return *a < *b ? weighted.Method : polynomial.Method;
}

// --- Where a new point stands ---------------------------------------------------------

TReferenceOutline::TReferenceOutline(const std::vector<TReferencePoint>& references,
                                     const TEllipsoidParams& ellipsoid) {
  if (references.empty()) throw RangeError("Referans noktası yok");
  // The centroid of the carried coordinates becomes the origin of the local plane.
  for (const TReferencePoint& r : references) {
    x0_ += r.ShiftedX;
    y0_ += r.ShiftedY;
    z0_ += r.ShiftedZ;
  }
  const long double n = static_cast<long double>(references.size());
  x0_ /= n;
  y0_ /= n;
  z0_ /= n;
  const LocalFrame f = FrameAt(ellipsoid, x0_, y0_, z0_);
  sinPhi_ = f.sinPhi;
  cosPhi_ = f.cosPhi;
  sinLambda_ = f.sinLambda;
  cosLambda_ = f.cosLambda;

  // Andrew's monotone chain; corners counter-clockwise, collinear ones dropped.
  std::vector<std::pair<long double, long double>> points;
  // Sorting orders the points by east, then north, as Plane returns them; unique drops only
  // exactly equal plane points.
  for (const TReferencePoint& r : references)
    points.push_back(Plane(r.ShiftedX, r.ShiftedY, r.ShiftedZ));
  std::sort(points.begin(), points.end());
  points.erase(std::unique(points.begin(), points.end()), points.end());
  // With one or two distinct points, those points are the corners, and Contains handles them
  // separately. Three or more collinear points pass on and leave only the two end corners after
  // the chain.
  if (points.size() < 3) {
    corners_ = points;
    return;
  }
  // Each point is pushed at most once per half of the chain, so 2n slots are enough.
  std::vector<std::pair<long double, long double>> hull(2 * points.size());
  std::size_t k = 0;
  for (const auto& p : points) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0) --k;
    hull[k++] = p;
  }
  // The upper hull runs from east back to west. Popping stops at `lower`, so the finished lower
  // hull is kept.
  for (std::size_t i = points.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  // The chain ends on its starting point again, so the last entry is dropped.
  hull.resize(k - 1);
  corners_ = std::move(hull);
}

std::pair<long double, long double> TReferenceOutline::Plane(long double x, long double y,
                                                             long double z) const {
  const LocalFrame f{sinPhi_, cosPhi_, sinLambda_, cosLambda_};
  long double n, e, u;
  ToLocal(f, x - x0_, y - y0_, z - z0_, n, e, u);
  return {e, n};
}

bool TReferenceOutline::Contains(long double x, long double y, long double z) const {
  const auto p = Plane(x, y, z);
  // A single corner is a point, so only points within the tolerance of it are inside.
  if (corners_.size() == 1) return Length(corners_[0], p) <= kOutlineTolerance;
  if (corners_.size() == 2) return SegmentDistance(corners_[0], corners_[1], p) <= kOutlineTolerance;
  // The corners run counter-clockwise, so the inside lies left of every edge. For edge
  // (0,0)→(10,0) and p (5, −0.0005), Cross/Length is −0.0005 m, which is above −0.001, so p is
  // still inside.
  for (std::size_t i = 0; i < corners_.size(); ++i) {
    const auto& a = corners_[i];
    const auto& b = corners_[(i + 1) % corners_.size()];
    // Signed distance of p to the left of the edge a → b.
    if (Cross(a, b, p) / Length(a, b) < -kOutlineTolerance) return false;
  }
  return true;
}

TPointStanding PointStanding(const std::vector<TReferencePoint>& references,
                             const TReferenceOutline& outline, long double x, long double y,
                             long double z) {
  if (references.empty()) throw RangeError("Referans noktası yok");
  TPointStanding s;
  long double nearest = 0.0L;
  bool first = true;
  // The distance is spatial, as the weighted average measures it; `first` seeds the minimum, and
  // the strict < keeps the first of equally near references.
  for (const TReferencePoint& r : references) {
    const long double d = Distance3D(x, y, z, r.ShiftedX, r.ShiftedY, r.ShiftedZ);
    if (first || d < nearest) {
      nearest = d;
      s.NearestNO = r.NO;
      first = false;
    }
  }
  // From metres to kilometres.
  s.NearestDistanceKm = nearest / 1000.0L;
  s.OutsideOutline = !outline.Contains(x, y, z);
  return s;
}

}  // namespace revevora
