/*
 * Tests the 2D transformation engine's Solve and its point list. Helmert and affine results are
 * checked against an independent double-precision least-squares fit built from SolveDense and
 * LeastSquares. Other tests check the critical value of the point test, the text forms, the errors
 * raised on degenerate input, and which fields a failed Solve has already rewritten. Each test
 * fills points through the testdata helpers, selects some, then calls Solve; point indices given
 * to the engine are 1-based, while Points() is read 0-based.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "TransformTestData.hpp"
#include "transform/Donusum_2D.hpp"

namespace revevora {
namespace {

using testdata::FillSimilarity;
using testdata::FillSquare;
using testdata::Select;

// ---- An independent least-squares solution: normal equations in double on
// ---- coordinates shifted to the first point, solved by Gauss-Jordan.

std::vector<double> SolveDense(std::vector<std::vector<double>> a, std::vector<double> b) {
  // Gauss-Jordan elimination with partial pivoting. a and b are taken by value, so LeastSquares
  // can pass the same normal matrix for every right-hand side. The system must be nonsingular, as
  // the tests' normal matrices are.
  const std::size_t n = b.size();
  for (std::size_t c = 0; c < n; ++c) {
    // Picks the row with the largest magnitude in column c among rows c..n-1 to limit rounding
    // growth.
    std::size_t pivot = c;
    for (std::size_t r = c + 1; r < n; ++r) {
      if (std::fabs(a[r][c]) > std::fabs(a[pivot][c])) pivot = r;
    }
    std::swap(a[c], a[pivot]);
    std::swap(b[c], b[pivot]);
    // Clears column c from every other row, above as well as below, so a ends diagonal and no back
    // substitution is needed.
    for (std::size_t r = 0; r < n; ++r) {
      if (r == c) continue;
      const double f = a[r][c] / a[c][c];
      // Starting at c is enough: in row c, columns left of c are already zero.
      for (std::size_t k = c; k < n; ++k) a[r][k] -= f * a[c][k];
      b[r] -= f * b[c];
    }
  }
  // a is now diagonal, so each unknown is b[c] / a[c][c]; e.g. a = {{2,0},{0,4}}, b = {2,8} gives
  // {1,2}.
  for (std::size_t c = 0; c < n; ++c) b[c] /= a[c][c];
  return b;
}

// rows · x ≈ l by least squares; returns x, and the leverage of each row.
struct Fit {
  // leverage[i] is row_i · N⁻¹ · row_iᵀ, the diagonal of the hat matrix; 1 − leverage is that
  // observation's share of redundancy.
  std::vector<double> x, leverage;
};
Fit LeastSquares(const std::vector<std::vector<double>>& rows, const std::vector<double>& l) {
  // The unknown count comes from the first row, so rows must be non-empty and all of one width.
  const std::size_t u = rows[0].size();
  // Builds the normal matrix N = AᵀA and t = Aᵀl with unit weights.
  std::vector<std::vector<double>> n(u, std::vector<double>(u, 0.0));
  std::vector<double> t(u, 0.0);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    for (std::size_t j = 0; j < u; ++j) {
      t[j] += rows[i][j] * l[i];
      for (std::size_t k = 0; k < u; ++k) n[j][k] += rows[i][j] * rows[i][k];
    }
  }
  Fit fit;
  fit.x = SolveDense(n, t);
  for (const auto& row : rows) {
    // Solves N·z = row instead of forming N⁻¹, one solve per observation row.
    const std::vector<double> z = SolveDense(n, row);  // N⁻¹·row
    double h = 0;
    for (std::size_t j = 0; j < u; ++j) h += row[j] * z[j];
    fit.leverage.push_back(h);
  }
  return fit;
}

// The critical value C depends on the kind and the point count. The near bounds pin the formula,
// and the low/high bounds catch a wrong one; e.g. Helmert with 4 points gives sqrt(2·0.9875) ≈
// 1.4053.
TEST(Solve, CriticalValues) {
  struct Case {
    TDonusumTuru kind;
    int n;
    double expected;  // the two lines of the point test, evaluated in double
    double low, high;
  };
  const Case cases[] = {
      {dtHelmert, 4, std::sqrt(2 * (1 - 0.05 / 4)), 1.405, 1.406},
      {dtAfin, 5, std::sqrt(2 * 0.99), 1.407, 1.408},
      {dtHelmert, 10, std::sqrt(8 * (1 - std::pow(0.005, 1.0 / 7))), 2.06, 2.07},
      {dtAfin, 10, std::sqrt(7 * std::pow(0.995, 1.0 / 6)), 2.64, 2.65},
  };
  TDonusum2D engine;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    // FillSimilarity clears the previous points, so one engine serves every case.
    FillSimilarity(engine, c.n, 1.0L, 10.0L, 0.01);
    engine.SetDonusumTuru(c.kind);
    engine.Solve();
    EXPECT_NEAR(static_cast<double>(engine.C()), c.expected, 1e-14);
    EXPECT_GT(engine.C(), c.low);
    EXPECT_LT(engine.C(), c.high);
  }
}

TEST(Solve, AgreesWithAnIndependentLeastSquaresSolution) {
  for (const TDonusumTuru kind : {dtHelmert, dtAfin}) {
    SCOPED_TRACE(static_cast<int>(kind));
    TDonusum2D engine;
    // The scale differs from 1 by 7 ppm, with a 37.25 grad rotation; two points are deselected to
    // check that unselected points stay out of the fit.
    FillSimilarity(engine, 9, 1.0L + 7e-6L, 37.25L, 0.02);
    Select(engine, {1, 2, 3, 5, 6, 8, 9});  // 4 and 7 stay out
    engine.SetDonusumTuru(kind);
    engine.Solve();

    const auto& pts = engine.Points();
    // Coordinates are shifted to the first point so that the double-precision normal matrix is not
    // built from squares of ~4.5e6 values. The shift alters only the translation unknowns, so only
    // ka, kb (and kc, kd) are compared.
    const double ox = static_cast<double>(pts[0].X1), oy = static_cast<double>(pts[0].Y1);
    std::vector<int> sel;
    // sel holds 0-based indices of the selected points in order.
    for (int i = 0; i < 9; ++i) {
      if (pts[i].Sec) sel.push_back(i);
    }
    const int n = static_cast<int>(sel.size());
    std::vector<double> vx(9), vy(9), hx(9), hy(9);
    double vv = 0;
    if (kind == dtHelmert) {
      // Unknowns ka, kb, X0', Y0' on shifted coordinates.
      std::vector<std::vector<double>> rows;
      std::vector<double> l;
      for (const int i : sel) {
        const double x = static_cast<double>(pts[i].X1) - ox,
                     y = static_cast<double>(pts[i].Y1) - oy;
        // Two rows per point: X2 = ka·x − kb·y + X0' and Y2 = kb·x + ka·y + Y0'.
        rows.push_back({x, -y, 1, 0});
        l.push_back(static_cast<double>(pts[i].X2));
        rows.push_back({y, x, 0, 1});
        l.push_back(static_cast<double>(pts[i].Y2));
      }
      const Fit fit = LeastSquares(rows, l);
      EXPECT_NEAR(static_cast<double>(engine.ka()), fit.x[0], 1e-12);
      EXPECT_NEAR(static_cast<double>(engine.kb()), fit.x[1], 1e-12);
      for (int r = 0; r < n; ++r) {
        const int i = sel[r];
        double fx = 0, fy = 0;
        for (int j = 0; j < 4; ++j)
          fx += rows[2 * r][j] * fit.x[j], fy += rows[2 * r + 1][j] * fit.x[j];
        // Correction is fitted minus observed; the engine's VX and VY are compared with this sign
        // directly.
        vx[i] = fx - l[2 * r];
        vy[i] = fy - l[2 * r + 1];
        hx[i] = fit.leverage[2 * r];
        vv += vx[i] * vx[i] + vy[i] * vy[i];
      }
      // Here n is 7, giving 2n observations, 4 unknowns and 10 degrees of freedom.
      const double m0 = std::sqrt(vv / (2 * n - 4));
      EXPECT_NEAR(static_cast<double>(engine.M0()), m0, 1e-9);
      for (const int i : sel) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(static_cast<double>(pts[i].VX), vx[i], 1e-7);
        EXPECT_NEAR(static_cast<double>(pts[i].VY), vy[i], 1e-7);
        // Combined point test T = |v| / (m0·sqrt(2(1 − h))); Uyusumlu must equal T ≤ C.
        const double t = std::sqrt((vx[i] * vx[i] + vy[i] * vy[i]) / (2 * m0 * m0 * (1 - hx[i])));
        EXPECT_NEAR(static_cast<double>(pts[i].T), t, 1e-6 * t);
        EXPECT_EQ(pts[i].Uyusumlu, pts[i].T <= engine.C());
      }
    } else {
      // X and Y apart: X2 = ka·X1 − kb·Y1 + X0', Y2 = kc·X1 + kd·Y1 + Y0'.
      std::vector<std::vector<double>> rx, ry;
      std::vector<double> lx, ly;
      // Affine splits into two independent three-unknown fits, one per axis.
      for (const int i : sel) {
        const double x = static_cast<double>(pts[i].X1) - ox,
                     y = static_cast<double>(pts[i].Y1) - oy;
        rx.push_back({x, -y, 1});
        lx.push_back(static_cast<double>(pts[i].X2));
        ry.push_back({x, y, 1});
        ly.push_back(static_cast<double>(pts[i].Y2));
      }
      const Fit fx = LeastSquares(rx, lx), fy = LeastSquares(ry, ly);
      EXPECT_NEAR(static_cast<double>(engine.ka()), fx.x[0], 1e-12);
      EXPECT_NEAR(static_cast<double>(engine.kb()), fx.x[1], 1e-12);
      EXPECT_NEAR(static_cast<double>(engine.kc()), fy.x[0], 1e-12);
      EXPECT_NEAR(static_cast<double>(engine.kd()), fy.x[1], 1e-12);
      for (int r = 0; r < n; ++r) {
        const int i = sel[r];
        vx[i] = rx[r][0] * fx.x[0] + rx[r][1] * fx.x[1] + fx.x[2] - lx[r];
        vy[i] = ry[r][0] * fy.x[0] + ry[r][1] * fy.x[1] + fy.x[2] - ly[r];
        // One leverage serves both axes. The X and Y design matrices differ only in the sign of
        // the y column, which leaves the hat matrix unchanged.
        hx[i] = fx.leverage[r];
        vv += vx[i] * vx[i] + vy[i] * vy[i];
      }
      // 6 unknowns in all; with n = 7 that is 8 degrees of freedom.
      const double m0 = std::sqrt(vv / (2 * n - 6));
      EXPECT_NEAR(static_cast<double>(engine.M0()), m0, 1e-9);
      for (const int i : sel) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(static_cast<double>(pts[i].VX), vx[i], 1e-7);
        // Shared sigma; X and Y get separate tests T and Ty.
        const double sigma = m0 * std::sqrt(1 - hx[i]);
        EXPECT_NEAR(static_cast<double>(pts[i].T), std::fabs(vx[i]) / sigma, 1e-6);
        EXPECT_NEAR(static_cast<double>(pts[i].Ty), std::fabs(vy[i]) / sigma, 1e-6);
      }
    }
    EXPECT_NEAR(static_cast<double>(engine.Mp()), static_cast<double>(engine.M0()) * std::sqrt(2.0),
                1e-15);
    // Unselected points carry no corrections.
    for (const int i : {3, 6}) {
      // 0-based indices 3 and 6 are points 4 and 7, the unselected ones.
      EXPECT_EQ(pts[i].VX, 0);
      EXPECT_EQ(pts[i].y22, 0);
    }
  }
}

// 100 grad is a quarter turn (θ = 100·π/200), so ka = cos θ = 0 and kb = sin θ = 1.
TEST(Solve, HundredGradRotationWithNoise) {
  TDonusum2D engine;
  FillSimilarity(engine, 8, 1.0L, 100.0L, 0.01);
  engine.Solve();
  EXPECT_NEAR(static_cast<double>(engine.ka()), 0.0, 1e-5);
  EXPECT_NEAR(static_cast<double>(engine.kb()), 1.0, 1e-5);
  EXPECT_NEAR(static_cast<double>(engine.Donukluk()), 100.0, 1e-3);

  // Changing the kind and solving again refits the same points with separate X and Y rotations and
  // scales.
  engine.SetDonusumTuru(dtAfin);
  engine.Solve();
  EXPECT_NEAR(static_cast<double>(engine.DonuklukX()), 100.0, 1e-3);
  EXPECT_NEAR(static_cast<double>(engine.DonuklukY()), 100.0, 1e-3);
  EXPECT_NEAR(static_cast<double>(engine.OlcekX()), 1.0, 1e-5);
  EXPECT_NEAR(static_cast<double>(engine.OlcekY()), 1.0, 1e-5);
}

// Point 2 is deselected: its corrections are cleared, but T and Uyusumlu keep the previous
// solution's values.
TEST(Solve, UnselectedPointsLoseCorrectionsButKeepTheirTest) {
  TDonusum2D engine;
  FillSimilarity(engine, 6, 1.0L, 3.0L, 0.02);
  engine.Solve();
  const TPointRec2D before = engine.GetPoint(2);
  // Without a nonzero correction first, the zero afterwards would prove nothing.
  ASSERT_NE(before.VX, 0);
  Select(engine, {1, 3, 4, 5, 6});
  engine.Solve();
  const TPointRec2D after = engine.GetPoint(2);
  EXPECT_EQ(after.VX, 0);
  EXPECT_EQ(after.VY, 0);
  EXPECT_EQ(after.x22, 0);
  EXPECT_EQ(after.y22, 0);
  EXPECT_EQ(after.T, before.T);
  EXPECT_EQ(after.Uyusumlu, before.Uyusumlu);
}

// d = 2⁻⁶ is dyadic, so exact equality holds. Points 1 and 4 tie in |VX|; VxMax must report point
// 1's value with its sign, −sign·d.
TEST(Solve, LargestCorrectionIsTheFirstOfEqualOnesWithItsSign) {
  // Corrections in X are exactly −d, +d, −d, +d (or the reverse).
  const long double d = 0.015625L;
  for (const long double sign : {1.0L, -1.0L}) {
    TDonusum2D engine;
    FillSquare(engine, 1, 0, d, sign);
    engine.Solve();
    EXPECT_EQ(engine.GetPoint(1).VX, -sign * d);
    EXPECT_EQ(engine.GetPoint(4).VX, sign * d);
    EXPECT_EQ(engine.VxMax(), static_cast<double>(-sign * d));
    EXPECT_EQ(engine.VyMax(), 0.0);
    // m0 = sqrt(4d² / (8 − 4)) = d.
    EXPECT_EQ(engine.M0(), d);
  }
}

TEST(Solve, TextFormsInBothSeparators) {
  TDonusum2D engine;
  // ka = 0, kb = 1 is a 100 grad rotation with scale exactly 1.
  FillSquare(engine, 0, 1, 0.015625L);  // 100 grad, m0 = 0.015625
  engine.Solve();
  EXPECT_EQ(engine.RotationText(kPointSeparators), "100.000000");
  EXPECT_EQ(engine.RotationText(kTurkishSeparators), "100,000000");
  // m0 = 0.015625 rounds to three decimals as 0.016; Mp = m0·√2 ≈ 0.0221 gives 0,022.
  EXPECT_EQ(engine.M0Text(kPointSeparators), "0.016");
  EXPECT_EQ(engine.M0Text(kTurkishSeparators), "0,016");
  EXPECT_EQ(engine.MpText(kTurkishSeparators), "0,022");
  EXPECT_EQ(engine.ScalePpmText(kTurkishSeparators), "0,000");

  FillSquare(engine, 1 + 4.2e-6L, 0, 0.015625L);
  engine.Solve();
  EXPECT_EQ(engine.ScalePpmText(kPointSeparators), "4.200");
  EXPECT_EQ(engine.ScalePpmText(kTurkishSeparators), "4,200");
  // 1 / 4.2e-6 = 238095.238… and the ratio is truncated, not rounded.
  EXPECT_EQ(engine.ScaleRatioText(kPointSeparators), "1:238095");  // 1 / 4.2e-6 = 238095.238…

  // The ppm text is absolute: 1 − 4.2e-6 reads the same.
  FillSquare(engine, 1 - 4.2e-6L, 0, 0.015625L);
  engine.Solve();
  EXPECT_EQ(engine.ScalePpmText(kPointSeparators), "4.200");

  // FillSimilarity does not reset the kind, so setting it first is enough.
  engine.SetDonusumTuru(dtAfin);
  FillSimilarity(engine, 6, 1.0L - 12.5e-6L, -20.0L, 0.001);
  engine.Solve();
  std::string rotation = engine.RotationXText(kTurkishSeparators);
  // Six decimals; noise may round −20 either way, so only the layout and the value near −20 are
  // fixed.
  ASSERT_EQ(rotation.size(), 10u) << rotation;  // -20,000000 or -19,999999
  EXPECT_EQ(rotation[3], ',');
  // After swapping the comma, the two separator forms must match character for character.
  rotation[3] = '.';
  EXPECT_EQ(rotation, engine.RotationXText(kPointSeparators));
  EXPECT_NEAR(std::stod(rotation), -20.0, 1e-3);
  EXPECT_NEAR(std::stod(engine.ScaleXPpmText(kPointSeparators)), 12.5, 1.0);
  // The expected ratio is derived from the engine's own OlcekY, truncated like the other ratio
  // texts.
  const long double ratio = std::trunc(std::fabs(1 / (1 - engine.OlcekY())));
  EXPECT_EQ(engine.ScaleYRatioText(kPointSeparators),
            "1:" + std::to_string(static_cast<long long>(ratio)));
}

// ---- Degenerate input: each case is an error, never a NaN.

template <typename E>
void ExpectError(TDonusum2D& engine, const char* contains) {
  // Solve must throw E with a message containing the fragment; no throw reaches FAIL, and another
  // exception type escapes and fails the test.
  try {
    engine.Solve();
    FAIL() << "no error";
  } catch (const E& e) {
    EXPECT_NE(std::string(e.what()).find(contains), std::string::npos) << e.what();
  }
}

// Three selected points are rejected before anything but SelectedCount changes.
TEST(Solve, FewerThanFourPointsChangeNothingButTheCount) {
  TDonusum2D engine;
  FillSimilarity(engine, 6, 1.0L, 3.0L, 0.02);
  engine.Solve();
  const long double m0 = engine.M0();
  const TPointRec2D p1 = engine.GetPoint(1);
  Select(engine, {1, 2, 3});
  ExpectError<EDonusum2DException>(engine, "Ortak nokta sayısı minimum 4 olmalıdır !");
  EXPECT_EQ(engine.SelectedCount(), 3);
  EXPECT_EQ(engine.M0(), m0);
  EXPECT_EQ(engine.GetPoint(1).dX1, p1.dX1);
  // Point 4 is now unselected yet keeps its old correction, since this Solve stopped before
  // clearing.
  EXPECT_NE(engine.GetPoint(4).VX, 0);  // not cleared
}

TEST(Solve, DegenerateGeometryRaisesArithmeticErrors) {
  struct Case {
    const char* name;
    TDonusumTuru kind;
    std::vector<std::array<long double, 4>> points;  // X1, Y1, X2, Y2
    const char* message;
  };
  const char* kOnePlace = "aynı yerde";
  // Cases: all points at one place, collinear exactly and after rounding at large coordinates,
  // affine with four points, an exact fit (m0 zero), and zero redundancy.
  const Case cases[] = {
      {"Helmert, one place",
       dtHelmert,
       {{4512345.1, 512345.7, 1, 2},
        {4512345.1, 512345.7, 3, 1},
        {4512345.1, 512345.7, 2, 2},
        {4512345.1, 512345.7, 5, 0}},
       kOnePlace},
      {"affine, one place",
       dtAfin,
       {{0.3, 0.7, 1, 2}, {0.3, 0.7, 3, 1}, {0.3, 0.7, 2, 2}, {0.3, 0.7, 5, 0}, {0.3, 0.7, 1, 1}},
       kOnePlace},
      {"affine, collinear (exact)",
       dtAfin,
       {{0, 0, 1, 2}, {1, 1, 3, 1}, {2, 2, 2, 2}, {3, 3, 5, 0}, {4, 4, 1, 1}},
       "bir doğru üzerinde"},
      {"affine, collinear (rounded)",
       dtAfin,
       {{4512345.123, 512345.678, 1, 2},
        {4512355.123, 512349.378, 3, 1},
        {4512365.123, 512353.078, 2, 2},
        {4512375.123, 512356.778, 5, 0},
        {4512385.123, 512360.478, 1, 1}},
       "bir doğru üzerinde"},
      {"affine, four points",
       dtAfin,
       {{0, 0, 1, 2}, {10, 0, 3, 1}, {10, 10, 2, 2}, {0, 10, 5, 0}},
       "minimum 5"},
      {"Helmert, exact fit",
       dtHelmert,
       {{0, 0, 1000, 2000}, {10, 0, 1010, 2000}, {10, 10, 1010, 2010}, {0, 10, 1000, 2010}},
       "m0 sıfır"},
      {"affine, exact fit",
       dtAfin,
       {{0, 0, 1000, 2000},
        {10, 0, 1010, 2000},
        {10, 10, 1010, 2010},
        {0, 10, 1000, 2010},
        {5, 5, 1005, 2005}},
       "m0 sıfır"},
      // Three points at one place and one 4 m away: the far point's share of
      // redundancy is 1 − 1/4 − 3/4 = 0.
      {"Helmert, q = 0",
       dtHelmert,
       {{0, 0, 0, 0}, {0, 0, 0.01, 0}, {0, 0, 0, 0.01}, {4, 0, 4, 0}},
       "P4 noktasının redundans payı"},
  };
  // A fresh engine for each case; points are added with AddPoint and then written at 1-based index
  // i.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TDonusum2D engine;
    engine.SetDonusumTuru(c.kind);
    int i = 0;
    for (const auto& v : c.points) {
      engine.AddPoint();
      TPointRec2D p;
      p.NokNo = "P" + std::to_string(++i);
      p.X1 = v[0], p.Y1 = v[1], p.X2 = v[2], p.Y2 = v[3];
      p.Sec = true;
      engine.SetPoint(i, p);
    }
    ExpectError<EDonusum2DArithmetic>(engine, c.message);
  }
}

// A fault stops Solve at its step: what the earlier steps wrote stays, what the
// later ones would write keeps the previous solution's value.
TEST(Solve, FieldsBeforeTheFaultKeepTheirNewValues) {
  // A noisy solve first gives every field a previous value to compare against after the fault.
  const auto noisy = [](TDonusum2D& engine, TDonusumTuru kind) {
    FillSimilarity(engine, 6, 1.0L, 3.0L, 0.02);
    engine.SetDonusumTuru(kind);
    engine.Solve();
  };
  // Rewrites each point through GetPoint and SetPoint; the callback receives the 1-based index.
  const auto edit = [](TDonusum2D& engine, auto change) {
    for (int i = 1; i <= engine.PointCount(); ++i) {
      TPointRec2D p = engine.GetPoint(i);
      change(i, p);
      engine.SetPoint(i, p);
    }
  };
  {
    SCOPED_TRACE("exact fit: parameters, corrections and m0 new; the test values old");
    TDonusum2D engine;
    noisy(engine, dtHelmert);
    const TPointRec2D before = engine.GetPoint(2);
    // System 2 = system 1 on whole metres: the fit is exact in binary arithmetic.
    edit(engine, [](int i, TPointRec2D& p) {
      // Identical whole-metre coordinates make the fit exact: ka = 1, kb = 0, all corrections 0,
      // m0 = 0. Parameters and corrections are written before the m0 check, and T is written after
      // it.
      p.X1 = p.X2 = 4512000 + 37 * i * i;
      p.Y1 = p.Y2 = 512000 + 53 * i;
    });
    ExpectError<EDonusum2DArithmetic>(engine, "m0 sıfır");
    EXPECT_EQ(engine.ka(), 1.0L);
    EXPECT_EQ(engine.kb(), 0.0L);
    EXPECT_EQ(engine.M0(), 0.0L);
    EXPECT_EQ(engine.GetPoint(2).VX, 0.0L);
    EXPECT_EQ(engine.GetPoint(2).T, before.T);
  }
  {
    SCOPED_TRACE("one place: reduced values new; parameters and corrections old");
    TDonusum2D engine;
    noisy(engine, dtHelmert);
    const long double ka = engine.ka();
    const TPointRec2D before = engine.GetPoint(2);
    // All system-1 points share one place, so the reduced dX1 becomes 0; the fault comes before
    // the parameters are computed.
    edit(engine, [](int, TPointRec2D& p) {
      p.X1 = 4512000.25L;
      p.Y1 = 512000.5L;
    });
    ExpectError<EDonusum2DArithmetic>(engine, "aynı yerde");
    EXPECT_EQ(engine.ka(), ka);
    EXPECT_EQ(engine.GetPoint(2).dX1, 0.0L);
    EXPECT_EQ(engine.GetPoint(2).dX2, before.dX2);  // system 2 did not move
    EXPECT_EQ(engine.GetPoint(2).VX, before.VX);
  }
  {
    SCOPED_TRACE("affine with 4 points: only the count");
    TDonusum2D engine;
    noisy(engine, dtAfin);
    const long double c = engine.C();
    const TPointRec2D before = engine.GetPoint(2);
    // Four selected points under affine: only SelectedCount is updated, while C and the reduced
    // values stay.
    Select(engine, {1, 2, 3, 4});
    ExpectError<EDonusum2DArithmetic>(engine, "minimum 5");
    EXPECT_EQ(engine.SelectedCount(), 4);
    EXPECT_EQ(engine.C(), c);
    EXPECT_EQ(engine.GetPoint(2).dX1, before.dX1);
  }
}

// A solution without scale difference: the ratio has no finite N, and the report
// that shows it must still be made.
TEST(Solve, ScaleRatioOfScaleOneIsUnbounded) {
  TDonusum2D engine;
  FillSquare(engine, 1, 0, 0.015625L);
  engine.Solve();
  // With scale exactly 1, 1 − Olcek is 0, so the ratio text shows ∞ instead of a number.
  ASSERT_EQ(engine.Olcek(), 1.0L);
  EXPECT_EQ(engine.ScaleRatioText(kPointSeparators), "1:∞");
  EXPECT_EQ(engine.ScalePpmText(kPointSeparators), "0.000");
}

TEST(PointList, OperationsUseOneBasedIndices) {
  TDonusum2D engine;
  // B appears twice: FindPoint returns the first match, index 2. Lookup is case-sensitive and a
  // miss sets index to −1.
  for (const char* name : {"A", "B", "C", "B"}) {
    engine.AddPoint();
    TPointRec2D p;
    p.NokNo = name;
    engine.SetPoint(engine.PointCount(), p);
  }
  int index = 0;
  EXPECT_TRUE(engine.FindPoint("B", index));
  EXPECT_EQ(index, 2);
  EXPECT_FALSE(engine.FindPoint("b", index));
  EXPECT_EQ(index, -1);
  EXPECT_THROW(engine.GetPoint(0), RangeError);
  EXPECT_THROW(engine.GetPoint(5), RangeError);

  // Duplicate 3 is added once, and the list is expected in text order, "10" before "3". Deleting a
  // point empties the mandatory list.
  engine.AddMandatory(3);
  engine.AddMandatory(10);
  engine.AddMandatory(3);
  EXPECT_EQ(engine.Mandatory(), (std::vector<std::string>{"10", "3"}));
  engine.DeletePoint("B");
  EXPECT_EQ(engine.PointCount(), 3);
  EXPECT_EQ(engine.GetPoint(2).NokNo, "C");
  EXPECT_TRUE(engine.Mandatory().empty());
  // Deleting a missing name leaves the list unchanged.
  engine.DeletePoint("Z");
  EXPECT_EQ(engine.PointCount(), 3);

  engine.SelectAll(true);
  EXPECT_EQ(engine.SelectedCount(), 3);
  engine.AddResult("1,3");
  // ClearPoints also empties Results, but SelectedCount keeps 3 until the next count.
  engine.ClearPoints();
  EXPECT_EQ(engine.PointCount(), 0);
  EXPECT_EQ(engine.SelectedCount(), 3);  // kept until the next count
  EXPECT_TRUE(engine.Results().empty());
}

TEST(PointList, LoadResultSelectsTheCombinationAndSolves) {
  TDonusum2D engine;
  FillSimilarity(engine, 7, 1.0L, 3.0L, 0.02);
  engine.AddResult("2,4,5,7");
  engine.AddResult("1,9,2,3");
  // Result 0 is read as the 1-based indices 2, 4, 5 and 7; exactly these are selected and solved.
  engine.LoadResult(0);
  EXPECT_EQ(engine.SelectedCount(), 4);
  std::vector<bool> sec;
  for (const auto& p : engine.Points()) sec.push_back(p.Sec);
  EXPECT_EQ(sec, (std::vector<bool>{false, true, false, true, true, false, true}));
  // Result 1 names index 9 of 7 points, and the selection is left untouched; result 2 does not
  // exist.
  EXPECT_THROW(engine.LoadResult(1), RangeError);  // index 9 of 7 points
  EXPECT_EQ(engine.SelectedCount(), 4);            // and nothing changed
  EXPECT_THROW(engine.LoadResult(2), RangeError);
}

}  // namespace
}  // namespace revevora
