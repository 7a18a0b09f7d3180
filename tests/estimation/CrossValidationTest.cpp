// Leave-one-out cross-validation against a computation carried in the test: the
// inverse-distance weighted mean written out by hand, the least-squares plane
// solved here by Gaussian elimination (not the adjugate the estimator uses), and
// the local frame built from finite differences of the geographic-to-Cartesian
// conversion (not the rotation formula the unit uses).
#include "estimation/CrossValidation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "common/Error.hpp"

namespace revevora {
namespace {

TEllipsoidParams Grs80() {
  const long double invF = 298.257222101L;
  const long double f = 1.0L / invF;
  const long double e = std::sqrt(2.0L * f - f * f);
  return MakeEllipsoidParams(6378137.0L, invF, 6378137.0L * (1.0L - f), e,
                             std::sqrt(e * e / (1.0L - e * e)));
}

// A point of the Ankara region, Cartesian, m.
constexpr long double kX0 = 4121000.0L, kY0 = 2652000.0L, kZ0 = 4069000.0L;

TReferencePoint Ref(const char* no, long double dx, long double dy, long double dz, long double vx,
                    long double vy, long double vz) {
  TReferencePoint r;
  r.NO = no;
  r.ShiftedX = kX0 + dx;
  r.ShiftedY = kY0 + dy;
  r.ShiftedZ = kZ0 + dz;
  r.Vx = vx;
  r.Vy = vy;
  r.Vz = vz;
  return r;
}

// Five stations a few tens of kilometres apart, velocities of a few cm/year that
// no plane reproduces exactly.
std::vector<TReferencePoint> Network() {
  return {Ref("A", 0, 0, 0, -0.0121, 0.0113, 0.0092),
          Ref("B", 42000, -26000, 11000, -0.0208, 0.0147, 0.0101),
          Ref("C", -31000, 47000, -6000, -0.0083, 0.0212, 0.0044),
          Ref("D", 16000, 21000, -37000, -0.0150, 0.0095, 0.0120),
          Ref("E", -22000, -33000, 31000, -0.0170, 0.0188, 0.0061)};
}

long double RoundHand(long double v) { return std::round(v * 10000.0L) / 10000.0L; }

// The weighted mean at station k from the others, written out.
TVelocity HandWeighted(const std::vector<TReferencePoint>& refs, std::size_t k) {
  long double sw = 0, s[3] = {0, 0, 0};
  for (std::size_t i = 0; i < refs.size(); ++i) {
    if (i == k) continue;
    const long double d = std::sqrt(std::pow(refs[i].ShiftedX - refs[k].ShiftedX, 2) +
                                    std::pow(refs[i].ShiftedY - refs[k].ShiftedY, 2) +
                                    std::pow(refs[i].ShiftedZ - refs[k].ShiftedZ, 2));
    sw += 1 / d;
    s[0] += refs[i].Vx / d;
    s[1] += refs[i].Vy / d;
    s[2] += refs[i].Vz / d;
  }
  return {RoundHand(s[0] / sw), RoundHand(s[1] / sw), RoundHand(s[2] / sw)};
}

// Solves the 3 × 3 system a·x = b by elimination with partial pivoting.
void Solve3(long double a[3][3], long double b[3], long double x[3]) {
  for (int c = 0; c < 3; ++c) {
    int p = c;
    for (int r = c + 1; r < 3; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    std::swap(a[c], a[p]);
    std::swap(b[c], b[p]);
    for (int r = c + 1; r < 3; ++r) {
      const long double m = a[r][c] / a[c][c];
      for (int j = c; j < 3; ++j) a[r][j] -= m * a[c][j];
      b[r] -= m * b[c];
    }
  }
  for (int r = 2; r >= 0; --r) {
    long double s = b[r];
    for (int j = r + 1; j < 3; ++j) s -= a[r][j] * x[j];
    x[r] = s / a[r][r];
  }
}

// The plane V = a·X/MX + b·Y/MY + c·Z/MZ through the others by least squares,
// evaluated at station k.
TVelocity HandPlane(const std::vector<TReferencePoint>& refs, std::size_t k) {
  double mx = 0, my = 0, mz = 0;
  long double n = 0;
  for (std::size_t i = 0; i < refs.size(); ++i) {
    if (i == k) continue;
    mx += static_cast<double>(refs[i].ShiftedX);
    my += static_cast<double>(refs[i].ShiftedY);
    mz += static_cast<double>(refs[i].ShiftedZ);
    ++n;
  }
  mx /= static_cast<double>(n);
  my /= static_cast<double>(n);
  mz /= static_cast<double>(n);
  TVelocity result{};
  for (int c = 0; c < 3; ++c) {
    long double a[3][3] = {}, b[3] = {}, x[3] = {};
    for (std::size_t i = 0; i < refs.size(); ++i) {
      if (i == k) continue;
      const long double row[3] = {refs[i].ShiftedX / mx, refs[i].ShiftedY / my,
                                  refs[i].ShiftedZ / mz};
      const long double v = c == 0 ? refs[i].Vx : c == 1 ? refs[i].Vy : refs[i].Vz;
      for (int p = 0; p < 3; ++p) {
        b[p] += row[p] * v;
        for (int q = 0; q < 3; ++q) a[p][q] += row[p] * row[q];
      }
    }
    Solve3(a, b, x);
    result[c] = x[0] * refs[k].ShiftedX / mx + x[1] * refs[k].ShiftedY / my +
                x[2] * refs[k].ShiftedZ / mz;
  }
  return result;
}

// North, east and up (mm/year) of the residual vector (m/year) at a station, the
// unit vectors taken from the conversion's own derivatives.
std::array<long double, 3> HandLocal(const TReferencePoint& at, const TVelocity& d) {
  const TEllipsoidParams e = Grs80();
  const GeographicPoint g = CartesianToGeographic(e, at.ShiftedX, at.ShiftedY, at.ShiftedZ);
  const long double h = 1e-6L;
  const auto unit = [](CartesianPoint p, CartesianPoint q) {
    const long double dx = q.x - p.x, dy = q.y - p.y, dz = q.z - p.z;
    const long double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    return std::array<long double, 3>{dx / len, dy / len, dz / len};
  };
  const auto north = unit(GeographicToCartesian(e, g.phi - h, g.lambda, g.h),
                          GeographicToCartesian(e, g.phi + h, g.lambda, g.h));
  const auto east = unit(GeographicToCartesian(e, g.phi, g.lambda - h, g.h),
                         GeographicToCartesian(e, g.phi, g.lambda + h, g.h));
  const auto up = unit(GeographicToCartesian(e, g.phi, g.lambda, g.h - 1),
                       GeographicToCartesian(e, g.phi, g.lambda, g.h + 1));
  const auto dot = [&](const std::array<long double, 3>& u) {
    return 1000.0L * (u[0] * d[0] + u[1] * d[1] + u[2] * d[2]);
  };
  return {dot(north), dot(east), dot(up)};
}

void ExpectRecord(const TCrossValidationRecord& r, const TReferencePoint& station,
                  const TVelocity& expected, long double tolerance) {
  SCOPED_TRACE(r.NO);
  EXPECT_EQ(r.NO, station.NO);
  ASSERT_TRUE(r.Estimated) << r.Refusal;
  EXPECT_TRUE(r.Refusal.empty());
  const TVelocity known{station.Vx, station.Vy, station.Vz};
  TVelocity residual{};
  for (int c = 0; c < 3; ++c) {
    EXPECT_NEAR(static_cast<double>((*r.Estimated)[c]), static_cast<double>(expected[c]),
                static_cast<double>(tolerance));
    EXPECT_EQ(r.Known[c], known[c]);
    residual[c] = known[c] - expected[c];
    EXPECT_NEAR(static_cast<double>(r.Residual[c]), static_cast<double>(residual[c]),
                static_cast<double>(tolerance));
  }
  // The frame's finite differences are good to about 1e-9 of the vector.
  const auto local = HandLocal(station, residual);
  EXPECT_NEAR(static_cast<double>(r.dN), static_cast<double>(local[0]), 1e-6);
  EXPECT_NEAR(static_cast<double>(r.dE), static_cast<double>(local[1]), 1e-6);
  EXPECT_NEAR(static_cast<double>(r.dU), static_cast<double>(local[2]), 1e-6);
  // The rotation keeps the length: mm/year against m/year.
  EXPECT_NEAR(static_cast<double>(std::sqrt(r.dN * r.dN + r.dE * r.dE + r.dU * r.dU)),
              static_cast<double>(1000.0L * std::sqrt(residual[0] * residual[0] +
                                                      residual[1] * residual[1] +
                                                      residual[2] * residual[2])),
              1e-9);
}

TEST(CrossValidationTest, WeightedAverageLeaveOneOutByHandWithARefusedPair) {
  std::vector<TReferencePoint> refs = Network();
  // F stands 0.4 m from A (a second mark beside it): each refuses the other.
  refs.push_back(Ref("F", 0.4, 0, 0, -0.0125, 0.0110, 0.0090));
  const TCrossValidation cv = CrossValidate(refs, kWeightedAverageMethod, Grs80());
  EXPECT_EQ(cv.Method, kWeightedAverageMethod);
  ASSERT_EQ(cv.Records.size(), refs.size());
  for (std::size_t k = 0; k < refs.size(); ++k) {
    const TCrossValidationRecord& r = cv.Records[k];
    if (refs[k].NO == "A" || refs[k].NO == "F") {
      EXPECT_FALSE(r.Estimated) << r.NO;
      EXPECT_EQ(r.Refusal, kNearReferenceRefusal);
      EXPECT_EQ(r.dN, 0.0L);
      continue;
    }
    // Rounded to four decimals as the sheet's run rounds.
    ExpectRecord(r, refs[k], HandWeighted(refs, k), 1e-15);
  }
  EXPECT_EQ(cv.Summary.Estimated, 4);
  EXPECT_EQ(cv.Summary.Refused, 2);
}

TEST(CrossValidationTest, PolynomialLeaveOneOutAgainstASeparateLeastSquaresFit) {
  const std::vector<TReferencePoint> refs = Network();
  const TCrossValidation cv = CrossValidate(refs, kSurfacePolynomialMethod, Grs80());
  ASSERT_EQ(cv.Records.size(), refs.size());
  // The normal matrix of normalised coordinates near 1 is badly conditioned; two
  // solutions in extended precision agree to far below a tenth of a millimetre.
  for (std::size_t k = 0; k < refs.size(); ++k) ExpectRecord(cv.Records[k], refs[k], HandPlane(refs, k), 1e-9);
  EXPECT_EQ(cv.Summary.Refused, 0);
  // Leaving a station out changes the estimate at it: not the full set's fit.
  EXPECT_GT(cv.Summary.HorizontalRms.value(), 0.1L);
}

TEST(CrossValidationTest, CollinearStationsCannotCarryThePolynomial) {
  // Five stations on one line parallel to X: every other station's Y and Z
  // normalise to exactly 1, so the normal matrix has two equal rows.
  std::vector<TReferencePoint> refs;
  const char* names[] = {"L1", "L2", "L3", "L4", "L5"};
  for (int i = 0; i < 5; ++i)
    refs.push_back(Ref(names[i], 10000.0L * i, 0, 0, 0.01 + 0.001 * i, 0.02, -0.003 * i));
  const TCrossValidation polynomial = CrossValidate(refs, kSurfacePolynomialMethod, Grs80());
  for (const TCrossValidationRecord& r : polynomial.Records) {
    EXPECT_FALSE(r.Estimated) << r.NO;
    EXPECT_EQ(r.Refusal, kSingularMessage);
  }
  EXPECT_EQ(polynomial.Summary.Refused, 5);
  EXPECT_EQ(polynomial.Summary.Estimated, 0);
  EXPECT_FALSE(polynomial.Summary.HorizontalRms);
  // The weighted mean needs no plane: every station is estimated.
  const TCrossValidation weighted = CrossValidate(refs, kWeightedAverageMethod, Grs80());
  for (std::size_t k = 0; k < refs.size(); ++k)
    ExpectRecord(weighted.Records[k], refs[k], HandWeighted(refs, k), 1e-15);
}

TEST(CrossValidationTest, SummaryIsRmsAndLargestOfTheEstimatedStations) {
  std::vector<TCrossValidationRecord> records(4);
  const char* names[] = {"P", "Q", "R", "S"};
  const long double n[] = {3, 0, 1, 0}, e[] = {4, 1, 0, 0}, u[] = {-2, 6, 1, 0};
  for (int i = 0; i < 4; ++i) {
    records[i].NO = names[i];
    records[i].Estimated = TVelocity{};
    records[i].dN = n[i];
    records[i].dE = e[i];
    records[i].dU = u[i];
  }
  records[3].Estimated.reset();  // refused: not in the figures
  const TCrossValidationSummary s = SummariseCrossValidation(records);
  EXPECT_EQ(s.Estimated, 3);
  EXPECT_EQ(s.Refused, 1);
  // Horizontal 5, 1, 1: RMS √(27/3) = 3; vertical 2, 6, 1: RMS √(41/3).
  EXPECT_DOUBLE_EQ(static_cast<double>(*s.HorizontalRms), 3.0);
  EXPECT_DOUBLE_EQ(static_cast<double>(*s.HorizontalMax), 5.0);
  EXPECT_EQ(s.HorizontalMaxNO, "P");
  EXPECT_DOUBLE_EQ(static_cast<double>(*s.VerticalRms), std::sqrt(41.0 / 3.0));
  EXPECT_DOUBLE_EQ(static_cast<double>(*s.VerticalMax), 6.0);
  EXPECT_EQ(s.VerticalMaxNO, "Q");
}

TEST(CrossValidationTest, TooFewReferencesOrAnUnknownMethodAreRangeErrors) {
  std::vector<TReferencePoint> refs = Network();
  refs.resize(3);
  EXPECT_THROW(CrossValidate(refs, kWeightedAverageMethod, Grs80()), RangeError);
  EXPECT_THROW(CrossValidate(Network(), 2, Grs80()), RangeError);
}

TEST(CrossValidationTest, StandingNearestReferenceAndOutline) {
  const TEllipsoidParams e = Grs80();
  const GeographicPoint g0 = CartesianToGeographic(e, kX0, kY0, kZ0);
  // Stations at the corners of a 40 km square on the ellipsoid, and its centre.
  const auto at = [&](long double east, long double north) {
    const long double r = 6371000.0L;
    return GeographicToCartesian(e, g0.phi + north / r, g0.lambda + east / (r * std::cos(g0.phi)),
                                 g0.h);
  };
  std::vector<TReferencePoint> refs;
  const long double corners[4][2] = {{-20000, -20000}, {20000, -20000}, {20000, 20000},
                                     {-20000, 20000}};
  const char* names[] = {"SW", "SE", "NE", "NW"};
  for (int i = 0; i < 4; ++i) {
    const CartesianPoint p = at(corners[i][0], corners[i][1]);
    TReferencePoint r;
    r.NO = names[i];
    r.ShiftedX = p.x;
    r.ShiftedY = p.y;
    r.ShiftedZ = p.z;
    refs.push_back(r);
  }
  const TReferenceOutline outline(refs, e);
  EXPECT_EQ(outline.Corners().size(), 4u);
  struct Case {
    long double east, north;
    bool outside;
    const char* nearest;
  };
  const Case cases[] = {{0, 0, false, nullptr},          {15000, 15000, false, "NE"},
                        {-19990, 0, false, nullptr},     {-20500, 0, true, nullptr},
                        {0, 60000, true, nullptr},       {-18000, -19000, false, "SW"},
                        {25000, -25000, true, "SE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<double>(c.east)) + " " +
                 std::to_string(static_cast<double>(c.north)));
    const CartesianPoint p = at(c.east, c.north);
    const TPointStanding s = PointStanding(refs, outline, p.x, p.y, p.z);
    EXPECT_EQ(s.OutsideOutline, c.outside);
    if (c.nearest) {
      EXPECT_EQ(s.NearestNO, c.nearest);
      long double best = 1e30L;
      for (const TReferencePoint& r : refs)
        best = std::min(best, std::sqrt(std::pow(p.x - r.ShiftedX, 2) +
                                        std::pow(p.y - r.ShiftedY, 2) +
                                        std::pow(p.z - r.ShiftedZ, 2)));
      EXPECT_NEAR(static_cast<double>(s.NearestDistanceKm), static_cast<double>(best / 1000), 1e-9);
    }
  }
  // Stations on one line: only the segment between its ends is inside.
  std::vector<TReferencePoint> line;
  for (int i = 0; i < 3; ++i) {
    const CartesianPoint p = at(10000.0L * i, 0);
    TReferencePoint r;
    r.NO = names[i];
    r.ShiftedX = p.x;
    r.ShiftedY = p.y;
    r.ShiftedZ = p.z;
    line.push_back(r);
  }
  const TReferenceOutline segment(line, e);
  const CartesianPoint off = at(5000, 100), beyond = at(25000, 0);
  EXPECT_TRUE(segment.Contains(line[0].ShiftedX, line[0].ShiftedY, line[0].ShiftedZ));
  EXPECT_FALSE(segment.Contains(off.x, off.y, off.z));
  EXPECT_FALSE(segment.Contains(beyond.x, beyond.y, beyond.z));
}

}  // namespace
}  // namespace revevora
