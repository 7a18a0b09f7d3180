#pragma once
// The inner solve of the block-parallel combination search: what one combination
// contributes to the search (accepted or not, m0, the scale difference, the
// largest corrections, or that Solve would fail on it), computed on a private copy
// of the coordinates so that several threads can run it at once.
//
// Every value it returns has the bits TDonusum2D::Solve gives: the same operations
// on the same operands in the same order, in long double. It leaves out only what
// the search result does not read (rotations, transformed coordinates, test values
// whose outcome no longer matters) and writes nothing into point records; the
// engine's own state is rebuilt by real solves when the search ends.
//
// Internal to the transformation library.
#include <cstdint>
#include <vector>

#include "transform/Donusum_2D.hpp"

namespace revevora::search {

// What the search needs of the engine, copied once per search.
struct TSearchSetup {
  int pointCount = 0;
  TDonusumTuru kind = dtHelmert;
  TCriteria criteria;
  TCompareParams params;
  std::vector<long double> x1, y1, x2, y2;  // coordinates, 0-based point order
  // Critical value for n points (index n); sizes whose Solve always fails
  // (n <= 3, affine n = 4) are marked in sizeFails.
  std::vector<long double> critical;
  std::vector<unsigned char> sizeFails;
  std::vector<int> mandatory;  // 0-based, in the order of the engine's list
  bool mandatoryPossible = true;
};

// One solved combination, as the step event and the result list need it.
struct TStepRecord {
  long double m0 = 0;
  long double ppm = 0;  // |(1 − Olcek)·1e6|, Helmert only
  double vxMax = 0, vyMax = 0;
  bool accepted = false;
};

// The critical value of the point test for n points (n >= 4; affine n >= 5).
long double CriticalValue(TDonusumTuru kind, int n, long double alpha);

TSearchSetup MakeSetup(const TDonusum2D& engine, const std::vector<int>& mandatory,
                       bool mandatoryPossible, int low, int high);

// The ppm value as its three-decimal text reads it back (the scale criterion).
long double RoundedPpm(long double ppm);

// Solves combinations for one thread. Scratch sized for the whole point list, so
// solving allocates nothing.
class TCombinationSolver {
 public:
  explicit TCombinationSolver(const TSearchSetup& setup);

  // c lists n ascending 0-based indices; its entries before changedFrom equal
  // those of the combination solved last by this object (0 after any other).
  // Returns false when Solve would raise an error on this combination.
  bool Solve(const int* c, int n, int changedFrom, TStepRecord& out);

 private:
  bool SolveHelmert(const int* c, int n, TStepRecord& out);
  bool SolveAffine(const int* c, int n, TStepRecord& out);
  bool Mandatory(const int* c, int n) const;

  const TSearchSetup& setup_;
  // One allocation for all the scratch below.
  std::vector<long double> scratch_;
  // Running sums over the combination's first j points, in list order: the same
  // additions in the same order as a sum from the start.
  long double *sumX1_, *sumY1_, *sumX2_, *sumY2_;
  // Per point of the combination, affine: a, b, VX, VY.
  long double *u_, *v_, *w_, *z_;
  // Per point, Helmert: a² + b² and VX² + VY² as doubles, for the bounds only.
  std::vector<double> narrow_;
  double *hu_, *hv_;
};

}  // namespace revevora::search
