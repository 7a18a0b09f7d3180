#include "transform/SearchKernel.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "geodesy/DisplayPattern.hpp"
#include "transform/FixedText.hpp"

// Each expression below is written exactly as its counterpart in Donusum_2D.cpp
// (operands, order, types), so that x87 long double arithmetic gives the same
// bits; change the two together. Where this file skips work, it only skips
// values that cannot change the outcome:
// - a point's redundancy share is tested against a bound 1e-9 inside the
//   failure limit first, and computed exactly only near it (never, in practice);
// - the test values are computed only when "all consistent" still decides the
//   combination, and stop at the first inconsistent point;
// - T <= C is decided from products wherever rounding cannot tip it (see kBand…);
//   Helmert keeps a² + b² and VX² + VY² only as doubles for these bounds (their
//   rounding, 1e-16, is far inside them) and forms them again exactly where a bound
//   does not decide.

namespace revevora::search {

namespace {

constexpr long double kEpsilon = std::numeric_limits<long double>::epsilon();
// Far inside any failure limit; see above.
constexpr long double kSafeShare = 0.999999999L;
// m0 at least this large keeps m0·√|q| clear of underflow for any q of the safe band.
constexpr long double kSafeM0 = 1e-4000L;
// The point test without division: decided only where the products cannot
// overflow or underflow, the redundancy share is at least 1e-6 (so cancellation
// costs at most about 1e-13 of the value) and the two sides differ by more than
// 1e-9; everywhere else the test values are computed as Solve computes them.
constexpr long double kBandM0Low = 1e-1000L, kBandM0High = 1e1000L;
constexpr long double kBandShare = 1e-6L;
constexpr long double kBandHuge = 1e4000L;
constexpr long double kBandBelow = 1 - 1e-9L, kBandAbove = 1 + 1e-9L;

}  // namespace

long double RoundedPpm(long double ppm) {
  std::uint64_t thousandths = 0;
  if (FastThousandths(ppm, thousandths)) {
    // Both operands are exact, so the quotient rounds as the text's value does.
    return static_cast<long double>(thousandths) / 1000.0L;
  }
  const std::string text = FormatFixed(ppm, 3, kPointSeparators);
  long double value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

TSearchSetup MakeSetup(const TDonusum2D& engine, const std::vector<int>& mandatory,
                       bool mandatoryPossible, int low, int high) {
  TSearchSetup s;
  s.pointCount = engine.PointCount();
  s.kind = engine.DonusumTuru();
  s.criteria = engine.Criteria();
  s.params = engine.CompareParams();
  const auto p = static_cast<std::size_t>(s.pointCount);
  s.x1.resize(p);
  s.y1.resize(p);
  s.x2.resize(p);
  s.y2.resize(p);
  for (std::size_t i = 0; i < p; ++i) {
    const TPointRec2D& r = engine.Points()[i];
    s.x1[i] = r.X1;
    s.y1[i] = r.Y1;
    s.x2[i] = r.X2;
    s.y2[i] = r.Y2;
  }
  s.critical.assign(static_cast<std::size_t>(high) + 1, 0);
  s.sizeFails.assign(static_cast<std::size_t>(high) + 1, 0);
  for (int n = low; n <= high; ++n) {
    if (n <= 3 || (s.kind == dtAfin && n == 4)) {
      s.sizeFails[static_cast<std::size_t>(n)] = 1;
    } else {
      s.critical[static_cast<std::size_t>(n)] = CriticalValue(s.kind, n, engine.Alpha());
    }
  }
  s.mandatory = mandatory;
  s.mandatoryPossible = mandatoryPossible;
  return s;
}

TCombinationSolver::TCombinationSolver(const TSearchSetup& setup) : setup_(setup) {
  const auto p = static_cast<std::size_t>(setup.pointCount);
  scratch_.assign(4 * (p + 1) + 4 * p, 0);
  long double* next = scratch_.data();
  for (long double** sum : {&sumX1_, &sumY1_, &sumX2_, &sumY2_}) {
    *sum = next;
    next += p + 1;
  }
  for (long double** column : {&u_, &v_, &w_, &z_}) {
    *column = next;
    next += p;
  }
  narrow_.assign(2 * p, 0);
  hu_ = narrow_.data();
  hv_ = hu_ + p;
}

bool TCombinationSolver::Mandatory(const int* c, int n) const {
  if (!setup_.mandatoryPossible) return false;
  for (const int m : setup_.mandatory) {
    if (!std::binary_search(c, c + n, m)) return false;
  }
  return true;
}

bool TCombinationSolver::Solve(const int* c, int n, int changedFrom, TStepRecord& out) {
  if (setup_.sizeFails[static_cast<std::size_t>(n)]) return false;
  // The centroid sums, continued from the unchanged prefix.
  for (int i = changedFrom; i < n; ++i) {
    const auto j = static_cast<std::size_t>(i);
    const auto q = static_cast<std::size_t>(c[i]);
    sumX1_[j + 1] = sumX1_[j] + setup_.x1[q];
    sumY1_[j + 1] = sumY1_[j] + setup_.y1[q];
    sumX2_[j + 1] = sumX2_[j] + setup_.x2[q];
    sumY2_[j + 1] = sumY2_[j] + setup_.y2[q];
  }
  return setup_.kind == dtHelmert ? SolveHelmert(c, n, out) : SolveAffine(c, n, out);
}

bool TCombinationSolver::SolveHelmert(const int* c, int n, TStepRecord& out) {
  const auto& x1 = setup_.x1;
  const auto& y1 = setup_.y1;
  const auto& x2 = setup_.x2;
  const auto& y2 = setup_.y2;
  const auto nz = static_cast<std::size_t>(n);
  const long double sx1 = sumX1_[nz], sy1 = sumY1_[nz], sx2 = sumX2_[nz], sy2 = sumY2_[nz];
  if (!(std::isfinite(sx1) && std::isfinite(sy1) && std::isfinite(sx2) && std::isfinite(sy2))) {
    return false;
  }
  const long double mx1 = sx1 / n, my1 = sy1 / n, mx2 = sx2 / n, my2 = sy2 / n;

  // Three passes, each sum still over the points in list order: one pass with all
  // five sums needs more x87 registers than there are, and the spills cost more
  // than reading the coordinates again.
  long double s = 0;
  for (int i = 0; i < n; ++i) {
    const auto q = static_cast<std::size_t>(c[i]);
    const long double a = x1[q] - mx1, b = y1[q] - my1;
    const long double ab2 = a * a + b * b;
    s += ab2;
    hu_[i] = static_cast<double>(ab2);
  }
  long double ac = 0, ad = 0;
  for (int i = 0; i < n; ++i) {
    const auto q = static_cast<std::size_t>(c[i]);
    const long double a = x1[q] - mx1;
    ac += a * (x2[q] - mx2);
    ad += a * (y2[q] - my2);
  }
  long double bd = 0, bc = 0;
  for (int i = 0; i < n; ++i) {
    const auto q = static_cast<std::size_t>(c[i]);
    const long double b = y1[q] - my1;
    bd += b * (y2[q] - my2);
    bc += b * (x2[q] - mx2);
  }

  const long double scale = std::max(std::fabs(mx1), std::fabs(my1));
  const long double noise = n * (8 * kEpsilon * scale) * (8 * kEpsilon * scale);
  if (!(s > noise)) return false;
  const long double ka = (ac + bd) / s;
  const long double kb = (ad - bc) / s;
  const long double kc = kb, kd = ka;
  const long double x0 = (sx2 - ka * sx1 + kb * sy1) / n;
  const long double y0 = (sy2 - kc * sx1 - kd * sy1) / n;
  const long double olcek = std::sqrt(ka * ka + kb * kb);
  if (!(std::isfinite(ka) && std::isfinite(kb) && std::isfinite(kc) && std::isfinite(kd) &&
        std::isfinite(x0) && std::isfinite(y0))) {
    return false;
  }

  long double vv = 0;
  double vxMax = 0, vyMax = 0;
  for (int i = 0; i < n; ++i) {
    const auto q = static_cast<std::size_t>(c[i]);
    const long double x22 = ka * x1[q] - kb * y1[q] + x0;
    const long double y22 = kc * x1[q] + kd * y1[q] + y0;
    const long double vx = x22 - x2[q];
    const long double vy = y22 - y2[q];
    if (std::fabs(static_cast<long double>(vxMax)) < std::fabs(vx)) {
      vxMax = static_cast<double>(vx);
    }
    if (std::fabs(static_cast<long double>(vyMax)) < std::fabs(vy)) {
      vyMax = static_cast<double>(vy);
    }
    const long double e = vx * vx + vy * vy;
    vv += e;
    hv_[i] = static_cast<double>(e);
  }
  const int redundancy = 2 * n - 4;
  const long double m0 = std::sqrt(vv / redundancy);
  if (!std::isfinite(m0)) return false;
  if (n > 0 && m0 == 0) return false;

  // Redundancy shares: a failure anywhere fails the combination, whatever the criteria.
  const long double nn = n;
  const long double share = 1 - 1 / nn;
  const long double safe = s * (share * kSafeShare);
  // a² + b² and VX² + VY² of the i-th point exactly as Solve forms them; the
  // double copies serve only the bounds, which allow for their rounding.
  const auto exactU = [&](int i) {
    const auto q = static_cast<std::size_t>(c[i]);
    const long double a = x1[q] - mx1, b = y1[q] - my1;
    return a * a + b * b;
  };
  const auto exactE = [&](int i) {
    const auto q = static_cast<std::size_t>(c[i]);
    const long double x22 = ka * x1[q] - kb * y1[q] + x0;
    const long double y22 = kc * x1[q] + kd * y1[q] + y0;
    const long double vx = x22 - x2[q];
    const long double vy = y22 - y2[q];
    return vx * vx + vy * vy;
  };
  for (int i = 0; i < n; ++i) {
    if (hu_[i] < safe) continue;
    const long double q = 1 - 1 / nn - exactU(i) / s;
    if (!(q > 0)) return false;
  }

  out.m0 = m0;
  out.ppm = std::fabs((1 - olcek) * 1000000);
  out.vxMax = vxMax;
  out.vyMax = vyMax;

  const TCriteria cr = setup_.criteria;
  const TCompareParams& lim = setup_.params;
  bool accepted = true;
  if (cr.Contains(crOlcek)) accepted = RoundedPpm(out.ppm) <= lim.OlcekLimit;
  if (cr.Contains(crM0) && accepted) accepted = m0 <= lim.M0Limit;
  if (cr.Contains(crMaxDuzeltme) && accepted) {
    const double limit = lim.DuzeltmeLimit;
    if (std::fabs(vxMax) > limit || std::fabs(vyMax) > limit) accepted = false;
  }
  if (cr.Contains(crZorunlu) && accepted) accepted = Mandatory(c, n);
  if (cr.Contains(crTumuUyusumlu) && accepted) {
    // T <= C is e·s <= C²·2m0²·(share·s − u), without the divisions and the root.
    const long double crit = setup_.critical[nz];
    const bool banded = m0 > kBandM0Low && m0 < kBandM0High;
    const long double k2 = crit * crit * (2 * m0 * m0);
    const long double floor = s * kBandShare;
    for (int i = 0; i < n && accepted; ++i) {
      const long double u = hu_[i], e = hv_[i];
      if (banded) {
        const long double d = share * s - u;
        const long double lhs = e * s, rhs = k2 * d;
        if (d >= floor && lhs < kBandHuge && rhs < kBandHuge) {
          if (lhs < rhs * kBandBelow) continue;
          if (lhs > rhs * kBandAbove) {
            accepted = false;
            continue;
          }
        }
      }
      const long double q = 1 - 1 / nn - exactU(i) / s;
      const long double t = std::sqrt(exactE(i) / (2 * m0 * m0 * q));
      accepted = t <= crit;
    }
  }
  out.accepted = accepted;
  return true;
}

bool TCombinationSolver::SolveAffine(const int* c, int n, TStepRecord& out) {
  const auto& x1 = setup_.x1;
  const auto& y1 = setup_.y1;
  const auto& x2 = setup_.x2;
  const auto& y2 = setup_.y2;
  const auto nz = static_cast<std::size_t>(n);
  const long double sx1 = sumX1_[nz], sy1 = sumY1_[nz], sx2 = sumX2_[nz], sy2 = sumY2_[nz];
  if (!(std::isfinite(sx1) && std::isfinite(sy1) && std::isfinite(sx2) && std::isfinite(sy2))) {
    return false;
  }
  const long double mx1 = sx1 / n, my1 = sy1 / n, mx2 = sx2 / n, my2 = sy2 / n;

  // Three passes, as for Helmert.
  long double aa = 0, bb = 0, ab = 0;
  for (int i = 0; i < n; ++i) {
    const auto q = static_cast<std::size_t>(c[i]);
    const long double a = x1[q] - mx1, b = y1[q] - my1;
    aa += a * a;
    bb += b * b;
    ab += a * b;
    u_[i] = a;
    v_[i] = b;
  }
  long double ac = 0, ad = 0;
  for (int i = 0; i < n; ++i) {
    const auto q = static_cast<std::size_t>(c[i]);
    const long double a = u_[i];
    ac += a * (x2[q] - mx2);
    ad += a * (y2[q] - my2);
  }
  long double bd = 0, bc = 0;
  for (int i = 0; i < n; ++i) {
    const auto q = static_cast<std::size_t>(c[i]);
    const long double b = v_[i];
    bd += b * (y2[q] - my2);
    bc += b * (x2[q] - mx2);
  }
  const long double delta = aa * bb - ab * ab;

  const long double scale = std::max(std::fabs(mx1), std::fabs(my1));
  const long double noise = n * (8 * kEpsilon * scale) * (8 * kEpsilon * scale);
  if (!(aa + bb > noise)) return false;
  if (!(delta > 64 * kEpsilon * aa * bb)) return false;
  const long double ka = (bb * ac - ab * bc) / delta;
  const long double kb = (ab * ac - aa * bc) / delta;
  const long double kc = (bb * ad - ab * bd) / delta;
  const long double kd = (aa * bd - ab * ad) / delta;
  const long double x0 = (sx2 - ka * sx1 + kb * sy1) / n;
  const long double y0 = (sy2 - kc * sx1 - kd * sy1) / n;
  if (!(std::isfinite(ka) && std::isfinite(kb) && std::isfinite(kc) && std::isfinite(kd) &&
        std::isfinite(x0) && std::isfinite(y0))) {
    return false;
  }

  long double vv = 0;
  double vxMax = 0, vyMax = 0;
  for (int i = 0; i < n; ++i) {
    const auto q = static_cast<std::size_t>(c[i]);
    const long double x22 = ka * x1[q] - kb * y1[q] + x0;
    const long double y22 = kc * x1[q] + kd * y1[q] + y0;
    const long double vx = x22 - x2[q];
    const long double vy = y22 - y2[q];
    if (std::fabs(static_cast<long double>(vxMax)) < std::fabs(vx)) {
      vxMax = static_cast<double>(vx);
    }
    if (std::fabs(static_cast<long double>(vyMax)) < std::fabs(vy)) {
      vyMax = static_cast<double>(vy);
    }
    vv += vx * vx + vy * vy;
    w_[i] = vx;
    z_[i] = vy;
  }
  const int redundancy = 2 * n - 6;
  const long double m0 = std::sqrt(vv / redundancy);
  if (!std::isfinite(m0)) return false;
  if (n > 0 && m0 == 0) return false;

  const long double nn = n;
  const bool m0Safe = m0 > kSafeM0;
  const long double safe = delta * ((1 - 1 / nn) * kSafeShare);
  for (int i = 0; i < n; ++i) {
    const long double a = u_[i], b = v_[i];
    const long double num = a * a * bb + b * b * aa - 2 * a * b * ab;
    if (m0Safe && num < safe) continue;
    const long double h = num / delta + 1 / nn;
    const long double q = 1 - h;
    const long double sigma = m0 * std::sqrt(std::fabs(q));
    if (!(sigma > 0)) return false;
  }

  out.m0 = m0;
  out.ppm = 0;
  out.vxMax = vxMax;
  out.vyMax = vyMax;

  const TCriteria cr = setup_.criteria;
  const TCompareParams& lim = setup_.params;
  bool accepted = true;
  if (cr.Contains(crM0) && accepted) accepted = m0 <= lim.M0Limit;
  if (cr.Contains(crMaxDuzeltme) && accepted) {
    const double limit = lim.DuzeltmeLimit;
    if (std::fabs(vxMax) > limit || std::fabs(vyMax) > limit) accepted = false;
  }
  if (cr.Contains(crZorunlu) && accepted) accepted = Mandatory(c, n);
  if (cr.Contains(crTumuUyusumlu) && accepted) {
    // Tx, Ty <= C is max(VX², VY²)·Δ <= C²·m0²·(share·Δ − num), without the
    // divisions and the root.
    const long double crit = setup_.critical[nz];
    const bool banded = m0 > kBandM0Low && m0 < kBandM0High;
    const long double k2 = crit * crit * (m0 * m0);
    const long double share = 1 - 1 / nn;
    const long double floor = delta * kBandShare;
    for (int i = 0; i < n && accepted; ++i) {
      const auto j = static_cast<std::size_t>(i);
      const long double a = u_[j], b = v_[j];
      if (banded) {
        const long double num = a * a * bb + b * b * aa - 2 * a * b * ab;
        const long double d = share * delta - num;
        const long double v = std::max(std::fabs(w_[j]), std::fabs(z_[j]));
        const long double lhs = v * v * delta, rhs = k2 * d;
        if (d >= floor && lhs < kBandHuge && rhs < kBandHuge) {
          if (lhs < rhs * kBandBelow) continue;
          if (lhs > rhs * kBandAbove) {
            accepted = false;
            continue;
          }
        }
      }
      const long double h = (a * a * bb + b * b * aa - 2 * a * b * ab) / delta + 1 / nn;
      const long double q = 1 - h;
      const long double sigma = m0 * std::sqrt(std::fabs(q));
      const long double t = std::fabs(w_[j]) / sigma;
      const long double ty = std::fabs(z_[j]) / sigma;
      accepted = t <= crit && ty <= crit;
    }
  }
  out.accepted = accepted;
  return true;
}

}  // namespace revevora::search
