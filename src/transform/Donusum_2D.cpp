/*
 * Fits a 2D Helmert (ka = kd, kb = kc) or affine plane transformation from the selected common
 * points of system 1 to system 2, then tests each selected point for agreement. Solve runs a fixed
 * chain: critical value, centroid, reduced sums, parameters, residuals, m0, point tests. Each step
 * reads the members the previous one stored. SolveSelected runs the same chain on an index list
 * supplied by the search. Public point indexes are 1-based, while selected_ holds 0-based list
 * positions. changeCount_ is raised by the point-list changes, by SelectAll and by each Solve, and
 * the text methods format whatever the last solve stored.
 */
#include "transform/Donusum_2D.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>

#include "geodesy/DisplayPattern.hpp"
#include "transform/SearchKernel.hpp"

// Departures from the plain closed-form steps, each to keep degenerate geometry
// from passing silently as finite garbage:
// - "All system-1 points at one place" is detected from the spread of the
//   reduced coordinates against the rounding noise of the centroid, not only as
//   an exact zero, since a centroid of equal values is not always exactly equal.
// - Collinear points in affine are detected as Δ within rounding of zero
//   relative to [aa]·[bb] (1 − r² below ~7e-18).
// - Non-finite coordinates among the selected points are refused before the sums.

namespace revevora {

namespace {

// Converts radians to grads, 400 to a full turn.
constexpr long double kGradPerRadian = 200.0L / std::numbers::pi_v<long double>;
constexpr long double kEpsilon = std::numeric_limits<long double>::epsilon();

// Every numeric failure of the solve is thrown as EDonusum2DArithmetic.
[[noreturn]] void Fail(const char* message) { throw EDonusum2DArithmetic(message); }

std::string PointMessage(const std::string& nokNo, const char* tail) { return nokNo + tail; }

// "1:N" with N = |1/(1 − scale)| cut toward zero. A scale of exactly 1 (a
// solution without scale difference, which exact data gives) and one so close that
// N leaves 64 bits have no finite N: "1:∞", so that the report of such a solution
// is made like any other.
std::string RatioText(long double scale) {
  const long double difference = 1.0L - scale;
  if (!std::isfinite(difference)) Fail("Ölçek faktörü sayı değil; ölçek oranı (1:N) hesaplanamaz!");
  if (difference == 0) return "1:∞";
  // For example, a scale of 0.75 gives a difference of 0.25, a ratio of 4, and "1:4". The sign of
  // the difference is dropped.
  const long double ratio = std::trunc(std::fabs(1.0L / difference));
  // 2^63; a ratio at or past it, including infinity from a tiny difference, cannot be cast to long
  // long.
  if (!(ratio < 9223372036854775808.0L)) return "1:∞";
  return "1:" + std::to_string(static_cast<long long>(ratio));
}

}  // namespace

TDonusum2D::TDonusum2D() = default;

// ---------------------------------------------------------------- point list

TPointRec2D& TDonusum2D::At(int Index) {
  // Index 1 is points_[0].
  if (Index < 1 || Index > PointCount()) throw RangeError("Nokta sırası listenin dışında!");
  return points_[static_cast<std::size_t>(Index - 1)];
}

const TPointRec2D& TDonusum2D::At(int Index) const {
  if (Index < 1 || Index > PointCount()) throw RangeError("Nokta sırası listenin dışında!");
  return points_[static_cast<std::size_t>(Index - 1)];
}

void TDonusum2D::PointsResized() {
  // selected_ only grows. Solve writes one entry per selected point, so it must be at least as
  // long as the list.
  if (selected_.size() < points_.size()) selected_.resize(points_.size());
}

TPointRec2D TDonusum2D::GetPoint(int Index) const { return At(Index); }

void TDonusum2D::SetPoint(int Index, const TPointRec2D& Rec) {
  At(Index) = Rec;
  ++changeCount_;
}

TPointRec2D TDonusum2D::AddPoint() {
  points_.emplace_back();
  PointsResized();
  ++changeCount_;
  return points_.back();
}

void TDonusum2D::SetPointCount(int N) {
  // A negative N empties the list.
  points_.resize(static_cast<std::size_t>(std::max(N, 0)));
  PointsResized();
  ++changeCount_;
}

bool TDonusum2D::FindPoint(const std::string& NokNo, int& Index) const {
  for (std::size_t i = 0; i < points_.size(); ++i) {
    if (points_[i].NokNo == NokNo) {
      Index = static_cast<int>(i) + 1;
      return true;
    }
  }
  // With duplicate numbers, the first match wins.
  Index = -1;
  return false;
}

void TDonusum2D::DeletePoint(const std::string& NokNo) {
  int index = -1;
  if (!FindPoint(NokNo, index)) return;
  points_.erase(points_.begin() + (index - 1));
  // Mandatory entries are position texts, which an erase shifts, so they are dropped.
  mandatory_.clear();
  ++changeCount_;
}

void TDonusum2D::ClearPoints() {
  ++changeCount_;
  points_.clear();
  mandatory_.clear();
  results_.clear();
  lines_.clear();
}

void TDonusum2D::SelectAll(bool Flag) {
  ++changeCount_;
  for (auto& p : points_) p.Sec = Flag;
  // Keeps selectedCount_ consistent with the flags without a recount.
  selectedCount_ = Flag ? PointCount() : 0;
}

void TDonusum2D::CountSelected() {
  selectedCount_ = static_cast<int>(
      std::count_if(points_.begin(), points_.end(), [](const TPointRec2D& p) { return p.Sec; }));
}

// ---------------------------------------------------------------- lists

void TDonusum2D::AddMandatory(int Index) {
  std::string text = std::to_string(Index);
  // mandatory_ stays sorted as strings without duplicates, so "10" sorts before "2".
  const auto at = std::lower_bound(mandatory_.begin(), mandatory_.end(), text);
  if (at == mandatory_.end() || *at != text) mandatory_.insert(at, std::move(text));
}

void TDonusum2D::ClearMandatory() { mandatory_.clear(); }

void TDonusum2D::AddResult(const std::string& Text) { results_.push_back(Text); }

void TDonusum2D::LoadResult(int I) {
  if (I < 0 || I >= static_cast<int>(results_.size())) {
    throw RangeError("İstenen dönüşüm sonucu listede yok!");
  }
  const std::string& text = results_[static_cast<std::size_t>(I)];
  // Check the whole text before touching the selection.
  std::vector<int> indices;
  const char* p = text.data();
  const char* end = p + text.size();
  // Accepts "1,2,4". A trailing comma ends the loop without error. An empty text selects nothing,
  // and Solve then throws for fewer than 4 points.
  while (p < end) {
    int index = 0;
    const auto [next, ec] = std::from_chars(p, end, index);
    // from_chars also reads a leading minus, which the index < 1 test refuses.
    if (ec != std::errc() || index < 1 || index > PointCount() || (next != end && *next != ',')) {
      throw RangeError("Dönüşüm sonucundaki nokta sırası listenin dışında!");
    }
    indices.push_back(index);
    p = next == end ? end : next + 1;
  }
  // The selection changes only after the whole text has parsed.
  SelectAll(false);
  for (const int index : indices) points_[static_cast<std::size_t>(index - 1)].Sec = true;
  Solve();
}

// ---------------------------------------------------------------- Solve

namespace search {

// For example, Helmert with n = 5 and alpha = 0.05 gives α/n = 0.01 and 0.01^(1/2) = 0.1, then (5
// − 2)·0.9 = 2.7, whose square root is about 1.643.
long double CriticalValue(TDonusumTuru kind, int n, long double alpha) {
  const long double nn = n;
  if (kind == dtHelmert) return std::sqrt((nn - 2) * (1 - std::pow(alpha / nn, 1.0L / (nn - 3))));
  return std::sqrt((nn - 3) * std::pow(1 - alpha / nn, 1.0L / (nn - 4)));
}

}  // namespace search

void TDonusum2D::ComputeCriticalValue(int n) {
  if (n <= 3) throw EDonusum2DException("Ortak nokta sayısı minimum 4 olmalıdır !");
  // Recomputed only when n or the transformation type differs from the cached pair.
  if (n != criticalN_ || donusumTuru_ != criticalKind_) {
    // The exponent 1/(n − 4) has no value for 4 points.
    if (donusumTuru_ == dtAfin && n == 4) {
      // Throws before the cache is touched, so the cache still describes its last valid pair.
      Fail("Afin dönüşüm için ortak nokta sayısı minimum 5 olmalıdır !");
    }
    criticalC_ = search::CriticalValue(donusumTuru_, n, alpha_);
    criticalN_ = n;
    criticalKind_ = donusumTuru_;
  }
  c_ = criticalC_;
}

// The sums are kept because ComputeParameters derives x0 and y0 from them.
void TDonusum2D::ComputeCentroid(const int* idx, int n) {
  long double sx1 = 0, sy1 = 0, sx2 = 0, sy2 = 0;
  for (int i = 0; i < n; ++i) {
    const TPointRec2D& p = points_[static_cast<std::size_t>(idx[i])];
    sx1 += p.X1;
    sy1 += p.Y1;
    sx2 += p.X2;
    sy2 += p.Y2;
  }
  sumX1_ = sx1;
  sumY1_ = sy1;
  sumX2_ = sx2;
  sumY2_ = sy2;
  // One NaN or infinity among the selected coordinates makes its sum non-finite, so a single check
  // covers every point.
  if (!(std::isfinite(sx1) && std::isfinite(sy1) && std::isfinite(sx2) && std::isfinite(sy2))) {
    Fail("Seçilen noktaların koordinatlarında sayı olmayan bir değer var!");
  }
  meanX1_ = sx1 / n;
  meanY1_ = sy1 / n;
  meanX2_ = sx2 / n;
  meanY2_ = sy2 / n;
}

// a and b are the reduced system-1 x and y, c and d those of system 2. They are stored on the
// point because TestPoints needs a and b.
void TDonusum2D::FormSums(const int* idx, int n) {
  const long double mx1 = meanX1_, my1 = meanY1_, mx2 = meanX2_, my2 = meanY2_;
  long double ac = 0, bd = 0, ad = 0, bc = 0;
  if (donusumTuru_ == dtHelmert) {
    long double s = 0;
    for (int i = 0; i < n; ++i) {
      TPointRec2D& p = points_[static_cast<std::size_t>(idx[i])];
      const long double a = p.X1 - mx1, b = p.Y1 - my1, c = p.X2 - mx2, d = p.Y2 - my2;
      p.dX1 = a;
      p.dY1 = b;
      p.dX2 = c;
      p.dY2 = d;
      ac += a * c;
      bd += b * d;
      ad += a * d;
      bc += b * c;
      s += a * a + b * b;
    }
    s_ = s;
  } else {
    long double aa = 0, bb = 0, ab = 0;
    for (int i = 0; i < n; ++i) {
      TPointRec2D& p = points_[static_cast<std::size_t>(idx[i])];
      const long double a = p.X1 - mx1, b = p.Y1 - my1, c = p.X2 - mx2, d = p.Y2 - my2;
      p.dX1 = a;
      p.dY1 = b;
      p.dX2 = c;
      p.dY2 = d;
      ac += a * c;
      bd += b * d;
      ad += a * d;
      bc += b * c;
      aa += a * a;
      bb += b * b;
      ab += a * b;
    }
    aa_ = aa;
    bb_ = bb;
    ab_ = ab;
    // Determinant of the affine normal matrix; it is zero when the system-1 points lie on a line.
    delta_ = aa * bb - ab * ab;
  }
  ac_ = ac;
  bd_ = bd;
  ad_ = ad;
  bc_ = bc;
}

void TDonusum2D::ComputeParameters(int n) {
  // Points at one place spread no further than the rounding of their centroid.
  const long double scale = std::max(std::fabs(meanX1_), std::fabs(meanY1_));
  // The noise is squared because s_, aa_ and bb_ are sums of squares. It grows with the magnitude
  // of the centroid, whose rounding it stands for.
  const long double noise = n * (8 * kEpsilon * scale) * (8 * kEpsilon * scale);
  const char* const kOnePlace =
      "Seçilen noktaların 1. sistem koordinatları aynı yerde; dönüşüm hesaplanamaz!";
  if (donusumTuru_ == dtHelmert) {
    if (!(s_ > noise)) Fail(kOnePlace);
    ka_ = (ac_ + bd_) / s_;
    kb_ = (ad_ - bc_) / s_;
    kc_ = kb_;
    kd_ = ka_;
  } else {
    if (!(aa_ + bb_ > noise)) Fail(kOnePlace);
    // delta/(aa·bb) is 1 − r², compared with 64ε.
    if (!(delta_ > 64 * kEpsilon * aa_ * bb_)) {
      Fail("Seçilen noktalar 1. sistemde bir doğru üzerinde; afin dönüşüm hesaplanamaz!");
    }
    ka_ = (bb_ * ac_ - ab_ * bc_) / delta_;
    kb_ = (ab_ * ac_ - aa_ * bc_) / delta_;
    kc_ = (bb_ * ad_ - ab_ * bd_) / delta_;
    kd_ = (aa_ * bd_ - ab_ * ad_) / delta_;
  }
  // Equivalent to meanX2 − ka·meanX1 + kb·meanY1, so the centroid of system 1 maps onto that of
  // system 2.
  x0_ = (sumX2_ - ka_ * sumX1_ + kb_ * sumY1_) / n;
  y0_ = (sumY2_ - kc_ * sumX1_ - kd_ * sumY1_) / n;
  if (donusumTuru_ == dtHelmert) {
    olcek_ = std::sqrt(ka_ * ka_ + kb_ * kb_);
    // atan2 gives the rotation in the range −200 to 200 grads.
    donukluk_ = std::atan2(kb_, ka_) * kGradPerRadian;
  } else {
    olcekX_ = std::sqrt(ka_ * ka_ + kc_ * kc_);
    olcekY_ = std::sqrt(kb_ * kb_ + kd_ * kd_);
    donuklukX_ = std::atan2(kc_, ka_) * kGradPerRadian;
    donuklukY_ = std::atan2(kb_, kd_) * kGradPerRadian;
  }
  // Checked after the scales and rotations, so a failure leaves those members holding the
  // overflowed values.
  if (!(std::isfinite(ka_) && std::isfinite(kb_) && std::isfinite(kc_) && std::isfinite(kd_) &&
        std::isfinite(x0_) && std::isfinite(y0_))) {
    Fail("Dönüşüm parametreleri hesaplanamadı: sayısal taşma!");
  }
}

namespace {

// The corrections of one selected point, and its part of VxMax, VyMax and [vv].
struct ResidualSums {
  long double vv = 0;
  // The maxima are stored as double but compared in long double.
  double vxMax = 0, vyMax = 0;
};

inline void Residual(TPointRec2D& p, long double ka, long double kb, long double kc, long double kd,
                     long double x0, long double y0, ResidualSums& r) {
  p.x22 = ka * p.X1 - kb * p.Y1 + x0;
  p.y22 = kc * p.X1 + kd * p.Y1 + y0;
  p.VX = p.x22 - p.X2;
  p.VY = p.y22 - p.Y2;
  // Strictly greater: the first of equal values wins.
  if (std::fabs(static_cast<long double>(r.vxMax)) < std::fabs(p.VX)) {
    r.vxMax = static_cast<double>(p.VX);
  }
  if (std::fabs(static_cast<long double>(r.vyMax)) < std::fabs(p.VY)) {
    r.vyMax = static_cast<double>(p.VY);
  }
  r.vv += p.VX * p.VX + p.VY * p.VY;
}

}  // namespace

void TDonusum2D::ComputeResidualsOverList() {
  ResidualSums r;
  const long double ka = ka_, kb = kb_, kc = kc_, kd = kd_, x0 = x0_, y0 = y0_;
  for (TPointRec2D& p : points_) {
    if (p.Sec) {
      Residual(p, ka, kb, kc, kd, x0, y0, r);
    } else {
      // The full pass zeroes the fields of every unselected point. SolveSelected zeroes only those
      // that just left the selection.
      p.x22 = p.y22 = p.VX = p.VY = 0;
    }
  }
  vv_ = r.vv;
  vxMax_ = r.vxMax;
  vyMax_ = r.vyMax;
}

void TDonusum2D::ComputeResiduals(const int* idx, int n) {
  ResidualSums r;
  const long double ka = ka_, kb = kb_, kc = kc_, kd = kd_, x0 = x0_, y0 = y0_;
  for (int i = 0; i < n; ++i) {
    Residual(points_[static_cast<std::size_t>(idx[i])], ka, kb, kc, kd, x0, y0, r);
  }
  vv_ = r.vv;
  vxMax_ = r.vxMax;
  vyMax_ = r.vyMax;
}

void TDonusum2D::ComputeM0(int n) {
  // Redundancy is twice the point count minus the 4 Helmert or 6 affine unknowns. For example, 5
  // Helmert points give 6. mp_ is the point error, m0·√2.
  const int redundancy = donusumTuru_ == dtHelmert ? 2 * n - 4 : 2 * n - 6;
  m0_ = std::sqrt(vv_ / redundancy);
  mp_ = m0_ * std::sqrt(2.0L);
  if (!std::isfinite(m0_)) Fail("Dönüşüm hesaplanamadı: m0 sayısal olarak taştı!");
}

void TDonusum2D::TestPoints(const int* idx, int n) {
  // A zero m0 would divide by zero in T.
  if (n > 0 && m0_ == 0) {
    Fail("m0 sıfır çıktı (noktalar tam uyuşuyor); uyuşum testi yapılamaz!");
  }
  const long double nn = n;
  const long double c = c_;
  if (donusumTuru_ == dtHelmert) {
    const long double s = s_, m0 = m0_;
    for (int i = 0; i < n; ++i) {
      TPointRec2D& p = points_[static_cast<std::size_t>(idx[i])];
      const long double a = p.dX1, b = p.dY1;
      // Redundancy part of the point, 1 − 1/n − (a²+b²)/s, which lies between 0 and 1 for a usable
      // geometry.
      const long double q = 1 - 1 / nn - (a * a + b * b) / s;
      if (!(q > 0)) {
        throw EDonusum2DArithmetic(PointMessage(
            p.NokNo, " noktasının redundans payı sıfır ya da negatif; uyuşum testi yapılamaz!"));
      }
      p.T = std::sqrt((p.VX * p.VX + p.VY * p.VY) / (2 * m0 * m0 * q));
      p.Uyusumlu = p.T <= c;
    }
  } else {
    const long double aa = aa_, bb = bb_, ab = ab_, delta = delta_, m0 = m0_;
    for (int i = 0; i < n; ++i) {
      TPointRec2D& p = points_[static_cast<std::size_t>(idx[i])];
      const long double a = p.dX1, b = p.dY1;
      const long double h = (a * a * bb + b * b * aa - 2 * a * b * ab) / delta + 1 / nn;
      const long double q = 1 - h;
      const long double sigma = m0 * std::sqrt(std::fabs(q));
      if (!(sigma > 0)) {
        throw EDonusum2DArithmetic(
            PointMessage(p.NokNo, " noktasının redundans payı sıfır; uyuşum testi yapılamaz!"));
      }
      // Affine tests each component against the same sigma. The point agrees only if both are
      // within c.
      p.T = std::fabs(p.VX) / sigma;
      p.Ty = std::fabs(p.VY) / sigma;
      p.Uyusumlu = p.T <= c && p.Ty <= c;
    }
  }
}

void TDonusum2D::SolveSelected(const int* idx, int n, const int* previous, int previousN) {
  ComputeCriticalValue(n);
  ComputeCentroid(idx, n);
  FormSums(idx, n);
  ComputeParameters(n);
  // Every other unselected point was cleared by the solve that unselected it.
  for (int i = 0; i < previousN; ++i) {
    TPointRec2D& p = points_[static_cast<std::size_t>(previous[i])];
    if (!p.Sec) p.x22 = p.y22 = p.VX = p.VY = 0;
  }
  ComputeResiduals(idx, n);
  ComputeM0(n);
  TestPoints(idx, n);
}

void TDonusum2D::Solve() {
  ++changeCount_;
  // The counting pass also gathers the selected indices, so that the later
  // passes visit only them, in list order.
  int n = 0;
  for (std::size_t i = 0; i < points_.size(); ++i) {
    // The indices are gathered in list order, which fixes the order of the sums and of the maxima
    // ties.
    if (points_[i].Sec) selected_[static_cast<std::size_t>(n++)] = static_cast<int>(i);
  }
  selectedCount_ = n;
  // Fewer than 4 selected points throw here, before any point field changes.
  ComputeCriticalValue(n);
  ComputeCentroid(selected_.data(), n);
  FormSums(selected_.data(), n);
  ComputeParameters(n);
  ComputeResidualsOverList();
  ComputeM0(n);
  TestPoints(selected_.data(), n);
}

// ---------------------------------------------------------------- texts

std::string TDonusum2D::RotationText(const Separators& sep) const {
  // Helmert texts read olcek_ and donukluk_, and the X/Y texts read the affine members; each shows
  // the last solve of its kind.
  return FormatFixed(donukluk_, 6, sep);
}
std::string TDonusum2D::ScalePpmText(const Separators& sep) const {
  // For example, a scale of 0.999998 gives 2 ppm, shown as "2.000".
  return FormatFixed(std::fabs((1 - olcek_) * 1000000), 3, sep);
}
std::string TDonusum2D::ScaleRatioText(const Separators&) const { return RatioText(olcek_); }
std::string TDonusum2D::M0Text(const Separators& sep) const {
  return FormatPattern("0.000", m0_, sep);
}
std::string TDonusum2D::MpText(const Separators& sep) const {
  return FormatPattern("0.000", mp_, sep);
}
std::string TDonusum2D::RotationXText(const Separators& sep) const {
  return FormatFixed(donuklukX_, 6, sep);
}
std::string TDonusum2D::RotationYText(const Separators& sep) const {
  return FormatFixed(donuklukY_, 6, sep);
}
std::string TDonusum2D::ScaleXPpmText(const Separators& sep) const {
  return FormatFixed(std::fabs((1 - olcekX_) * 1000000), 3, sep);
}
std::string TDonusum2D::ScaleYPpmText(const Separators& sep) const {
  return FormatFixed(std::fabs((1 - olcekY_) * 1000000), 3, sep);
}
std::string TDonusum2D::ScaleXRatioText(const Separators&) const { return RatioText(olcekX_); }
std::string TDonusum2D::ScaleYRatioText(const Separators&) const { return RatioText(olcekY_); }

}  // namespace revevora
