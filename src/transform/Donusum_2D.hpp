#pragma once
// The 2D transformation engine: a list of common points of two plane systems,
// the least-squares 2D Helmert similarity (4 parameters) or affine (6 parameters)
// transformation over the selected points, the corrections, m0 and the point
// test, the exhaustive combination search and the two point-file loaders.
//
// Units: coordinates, corrections, m0 and mp in metres; rotations in grad; scale
// factors dimensionless; scale differences in ppm. "X" and "Y" are the two axes
// as the sheet labels them (point files list a point as number, Y, X).
//
// Model (both kinds), carrying a system-1 point into system 2:
//   X' = ka·X1 − kb·Y1 + X0,   Y' = kc·X1 + kd·Y1 + Y0;
// Helmert keeps kc = kb, kd = ka. Both adjustments are solved in closed form on
// coordinates reduced to the centroid, in 80-bit extended arithmetic.
//
// Indices seen from outside are 1-based everywhere. An index out of range is the
// caller's fault; the operations that take one throw RangeError for it.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "common/Error.hpp"
#include "common/Separators.hpp"

namespace revevora {

// Errors of the engine with a message for the user: too few points, no search
// criteria, a number that does not convert while loading.
class EDonusum2DException : public Error {
 public:
  using Error::Error;
};

// Degenerate geometry met by Solve (all points at one place, collinear points in
// affine, affine with 4 points, an exact fit, a point without redundancy) and a
// scale ratio that cannot be formed. Never a silent NaN or infinity.
class EDonusum2DArithmetic : public ArithmeticError {
 public:
  using ArithmeticError::ArithmeticError;
};

// One common point.
struct TPointRec2D {
  std::string NokNo;
  long double X1 = 0, Y1 = 0;    // system-1 coordinates
  long double dX1 = 0, dY1 = 0;  // reduced to the centroid (Solve, selected points)
  long double X2 = 0, Y2 = 0;    // system-2 coordinates
  long double dX2 = 0, dY2 = 0;  // reduced to the centroid (Solve, selected points)
  long double y22 = 0, x22 = 0;  // transformed point; 0 when not selected
  long double VX = 0, VY = 0;    // corrections, transformed minus system 2; 0 when not selected
  long double T = 0;             // test value (affine: of X)
  long double Ty = 0;            // affine: test value of Y
  bool Sec = false;              // selected: takes part in the solution
  bool Uyusumlu = false;         // consistent: passed the point test
};

using TPoint2DList = std::vector<TPointRec2D>;

// Limits of the automatic search.
struct TCompareParams {
  double OlcekLimit = 3.0;      // largest scale difference, ppm
  double M0Limit = 0.09;        // largest m0, metres
  double DuzeltmeLimit = 0.14;  // largest absolute correction, metres
  std::int32_t MaxNok = 15;     // most points in a combination
  std::int32_t MinNok = 3;      // fewest points (only with crMinNok; else 4)
};

// Flags of the search criteria, in their stored order (bit i = flag i).
enum TCriterion : std::uint8_t {
  crOlcek = 0,         // scale difference <= OlcekLimit (Helmert only)
  crM0 = 1,            // m0 <= M0Limit
  crMaxDuzeltme = 2,   // |VxMax|, |VyMax| <= DuzeltmeLimit
  crMaxNok = 3,        // at most MaxNok points
  crMinNok = 4,        // at least MinNok points
  crZorunlu = 5,       // every mandatory point in the combination
  crTumuUyusumlu = 6,  // every point of the combination consistent
  crCoktanAza = 7,     // search from the most points to the fewest
};

// A set of TCriterion flags, one byte.
class TCriteria {
 public:
  constexpr TCriteria() = default;
  constexpr TCriteria(std::initializer_list<TCriterion> flags) {
    for (const TCriterion f : flags) Include(f);
  }
  static constexpr TCriteria FromBits(std::uint8_t bits) {
    TCriteria c;
    c.bits_ = bits;
    return c;
  }
  constexpr std::uint8_t Bits() const { return bits_; }
  constexpr bool Contains(TCriterion f) const { return (bits_ >> f) & 1u; }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr void Include(TCriterion f) { bits_ = static_cast<std::uint8_t>(bits_ | (1u << f)); }
  constexpr void Exclude(TCriterion f) { bits_ = static_cast<std::uint8_t>(bits_ & ~(1u << f)); }
  constexpr void Set(TCriterion f, bool on) { on ? Include(f) : Exclude(f); }
  friend constexpr bool operator==(TCriteria, TCriteria) = default;

 private:
  std::uint8_t bits_ = 0;
};

// Transformation kind: the item index of the sheet's kind list.
enum TDonusumTuru : std::uint8_t { dtHelmert = 0, dtAfin = 1 };

class TDonusum2D {
 public:
  // Raised once before the first combination: how many the search will solve.
  using TSearchCountEvent = std::function<void(std::int64_t Count)>;
  // Raised after every solved combination. Index is the Results count minus 1;
  // OlcekText is ScalePpmText for Helmert and "--" for affine. Setting Stop ends
  // the search. The handler may change the engine (LoadResult, as the sheet does
  // on "Yarıda Kes") only when it also sets Stop: the search keeps the selection
  // of the last combination itself.
  using TSearchStepEvent =
      std::function<void(bool Accepted, int Index, int PointCount, const std::string& Combination,
                         const std::string& M0Text, const std::string& OlcekText, long double VxMax,
                         long double VyMax, bool& Stop)>;

  // The most accepted combinations one search may keep.
  static constexpr std::size_t kMaxResults = 2147483647;

  TDonusum2D();

  TSearchStepEvent OnSearchStep;
  TSearchCountEvent OnSearchCount;

  // --- Point list (1-based indices) ---
  const TPoint2DList& Points() const { return points_; }
  int PointCount() const { return static_cast<int>(points_.size()); }
  int SelectedCount() const { return selectedCount_; }
  TPointRec2D GetPoint(int Index) const;
  void SetPoint(int Index, const TPointRec2D& Rec);
  // Appends an empty record and returns a copy of it.
  TPointRec2D AddPoint();
  // Resizes the list; new records are empty.
  void SetPointCount(int N);
  // Index of the first point whose number equals NokNo exactly; −1 when none.
  bool FindPoint(const std::string& NokNo, int& Index) const;
  // Removes the first point numbered NokNo and empties Mandatory; SelectedCount is
  // not recounted. Nothing happens when there is no such point.
  void DeletePoint(const std::string& NokNo);
  // Empties the points, Mandatory, Results and Lines; results fields keep theirs.
  void ClearPoints();
  void SelectAll(bool Flag);
  void CountSelected();

  TDonusumTuru DonusumTuru() const { return donusumTuru_; }
  void SetDonusumTuru(TDonusumTuru Tur) {
    donusumTuru_ = Tur;
    ++changeCount_;
  }
  TCriteria Criteria() const { return criteria_; }
  void SetCriteria(TCriteria C) { criteria_ = C; }
  TCompareParams& CompareParams() { return compareParams_; }
  const TCompareParams& CompareParams() const { return compareParams_; }

  // --- Lists of the search ---
  // Mandatory point indices as decimal text, sorted as text, without duplicates.
  const std::vector<std::string>& Mandatory() const { return mandatory_; }
  void AddMandatory(int Index);
  void ClearMandatory();
  // Accepted combinations, each its 1-based indices joined with ",".
  const std::vector<std::string>& Results() const { return results_; }
  void AddResult(const std::string& Text);
  // Selects exactly the points of Results()[I] (0-based) and runs Solve. Throws
  // RangeError when I or one of the listed indices is out of range.
  void LoadResult(int I);
  // Lines of the file last read by a loader.
  const std::vector<std::string>& Lines() const { return lines_; }

  // --- Computation ---
  // The adjustment over the selected points. Throws EDonusum2DException when
  // fewer than 4 points are selected (only SelectedCount changes then), and
  // EDonusum2DArithmetic on degenerate geometry (fields of the steps before the
  // fault keep their new values). Allocates nothing.
  void Solve();

  // The search over every combination of the points within the bounds of the
  // criteria. Returns true when it ran to its end and false when OnSearchStep
  // asked it to stop. Throws EDonusum2DException when no criterion is set, Error
  // at the result limit, and whatever Solve throws. sep is used for the texts
  // handed to OnSearchStep.
  //
  // On more than one thread (SetThreadCount) the results, the events, their order
  // and arguments, the errors and the engine's state when the search returns or
  // throws are those of the one-thread search, bit for bit; the events fire on the
  // calling thread. One thing differs: while a step event runs, the engine's point
  // records and result fields (Points(), M0() …) are not those of the step's
  // combination but what they were before the search; Results() is up to date.
  // A handler that sets Stop and changes the engine (LoadResult) gets exactly the
  // same selected points and results; only the leftover values of the points
  // outside its new selection (T, Ty, Uyusumlu, dX1 …, never shown) may differ.
  bool AutoSearch(const Separators& sep);

  // Threads the search computes on, the calling thread included. 0, the default,
  // takes every core the system reports; 1 is the plain search on the calling
  // thread, in which a step event also sees the engine's fields of its
  // combination. Negative values count as 0.
  void SetThreadCount(int Count) { threadCount_ = Count < 0 ? 0 : Count; }
  int ThreadCount() const { return threadCount_; }
  // The number of threads a search would start with now (ThreadCount() with 0
  // resolved to the core count).
  int EffectiveThreadCount() const;

  // --- Point files (lines: number, Y, X ...) ---
  // System 1 or 2: for every line of at least 3 words, the point with number
  // word 1 (appended when new, unselected) gets Y = word 2, X = word 3 of that
  // system and Uyusumlu = false. Numbers use sep.decimal. A word that is not a
  // number, or a file that cannot be read, raises an error and leaves the engine
  // as it was.
  void LoadSystemFile(const std::filesystem::path& FileName, int System, const Separators& sep);
  // Replaces the points with one per line of exactly 5 words: number, Y1, X1, Y2,
  // X2. Commas are field separators and are deleted before splitting; when the
  // decimal separator is the comma only those at the ends of words are deleted.
  // Errors leave the engine as it was.
  void LoadCommonFile(const std::filesystem::path& FileName, const Separators& sep);

  // --- Results of the last successful Solve ---
  long double Alpha() const { return alpha_; }
  long double C() const { return c_; }
  long double ka() const { return ka_; }
  long double kb() const { return kb_; }
  long double kc() const { return kc_; }
  long double kd() const { return kd_; }
  long double X0() const { return x0_; }
  long double Y0() const { return y0_; }
  long double Olcek() const { return olcek_; }
  long double Donukluk() const { return donukluk_; }
  long double OlcekX() const { return olcekX_; }
  long double OlcekY() const { return olcekY_; }
  long double DonuklukX() const { return donuklukX_; }
  long double DonuklukY() const { return donuklukY_; }
  long double M0() const { return m0_; }
  long double Mp() const { return mp_; }
  double VxMax() const { return vxMax_; }
  double VyMax() const { return vyMax_; }

  // --- Text forms, with the user's decimal separator ---
  std::string RotationText(const Separators& sep) const;    // Donukluk, 6 decimals
  std::string ScalePpmText(const Separators& sep) const;    // |(1 − Olcek)·1e6|, 3 decimals
  std::string ScaleRatioText(const Separators& sep) const;  // "1:N", N = trunc |1/(1 − Olcek)|
  std::string M0Text(const Separators& sep) const;          // picture "0.000"
  std::string MpText(const Separators& sep) const;          // picture "0.000"
  std::string RotationXText(const Separators& sep) const;
  std::string RotationYText(const Separators& sep) const;
  std::string ScaleXPpmText(const Separators& sep) const;
  std::string ScaleYPpmText(const Separators& sep) const;
  std::string ScaleXRatioText(const Separators& sep) const;
  std::string ScaleYRatioText(const Separators& sep) const;

 private:
  // Lowers the result limit, so that a test can reach it without 2^31 results.
  friend struct TDonusum2DTestAccess;

  // The steps of Solve. The search runs them over its own index list; Solve
  // gathers the selected indices in its counting pass.
  void ComputeCriticalValue(int n);
  void ComputeCentroid(const int* idx, int n);
  void FormSums(const int* idx, int n);
  void ComputeParameters(int n);
  void ComputeResiduals(const int* idx, int n);
  void ComputeM0(int n);
  void TestPoints(const int* idx, int n);
  // Solve for the search: idx lists the selected points (Sec already set, the
  // count known); previous lists the points of the last solve, the only
  // unselected ones whose residuals may still be set.
  void SolveSelected(const int* idx, int n, const int* previous, int previousN);
  // Whether the current solution passes the search criteria.
  bool Accepted(const std::vector<int>& mandatory, bool mandatoryPossible) const;
  // The two ways of running the search once AutoSearch has counted it.
  bool SequentialSearch(const Separators& sep, int low, int high, const std::vector<int>& mandatory,
                        bool mandatoryPossible);
  // Returns -1 when the search cannot be split into blocks (the caller then runs
  // it sequentially), else as AutoSearch.
  int ParallelSearch(const Separators& sep, int low, int high, const std::vector<int>& mandatory,
                     bool mandatoryPossible, int threads);
  // Leaves the engine as the one-thread search leaves it after solving the
  // combination c (ascending 0-based indices) of enumeration step `step`.
  void RestoreSearchState(const std::vector<int>& c, int step, int low, int high);
  void SolveCombination(const int* c, int n);
  // The corrections pass of Solve: every point in list order, the unselected
  // ones set to 0.
  void ComputeResidualsOverList();

  // Keeps the index buffer as large as the point list, so Solve never grows it.
  void PointsResized();
  TPointRec2D& At(int Index);
  const TPointRec2D& At(int Index) const;

  TPoint2DList points_;
  std::vector<int> selected_;  // 0-based indices of the selected points, Solve's scratch
  std::vector<std::string> lines_;
  std::vector<std::string> mandatory_;
  std::vector<std::string> results_;
  std::size_t resultLimit_ = kMaxResults;
  // Combinations per block of the parallel search; the tests make it small.
  std::int64_t searchBlockSize_ = 2048;
  int threadCount_ = 0;
  // Counts changes of the points, the selection and the kind, so that the search
  // can tell whether a step handler changed the engine.
  std::uint64_t changeCount_ = 0;
  int selectedCount_ = 0;
  TDonusumTuru donusumTuru_ = dtHelmert;
  TCriteria criteria_{crM0, crMaxDuzeltme, crMaxNok, crMinNok, crTumuUyusumlu};
  TCompareParams compareParams_;

  long double alpha_ = 0.05L;
  long double c_ = 0;
  long double ka_ = 0, kb_ = 0, kc_ = 0, kd_ = 0, x0_ = 0, y0_ = 0;
  long double olcek_ = 0, donukluk_ = 0;
  long double olcekX_ = 0, olcekY_ = 0, donuklukX_ = 0, donuklukY_ = 0;
  long double m0_ = 0, mp_ = 0;
  double vxMax_ = 0, vyMax_ = 0;

  // Working sums; they stay after Solve and the point tests read them.
  long double sumX1_ = 0, sumY1_ = 0, sumX2_ = 0, sumY2_ = 0;
  long double meanX1_ = 0, meanY1_ = 0, meanX2_ = 0, meanY2_ = 0;
  long double ac_ = 0, bd_ = 0, ad_ = 0, bc_ = 0;
  long double s_ = 0;                                 // Helmert: Σ(a² + b²)
  long double aa_ = 0, bb_ = 0, ab_ = 0, delta_ = 0;  // affine
  long double vv_ = 0;

  // Texts handed to OnSearchStep, kept to reuse their storage.
  std::string stepCombination_, stepM0Text_, stepOlcekText_;

  // The critical value depends on the kind and n only; the search asks for the
  // same one many times.
  int criticalN_ = -1;
  TDonusumTuru criticalKind_ = dtHelmert;
  long double criticalC_ = 0;
};

}  // namespace revevora
