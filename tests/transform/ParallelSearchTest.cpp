// The search on several threads against the same search on one thread: every
// event with all its arguments, the results, the return value or error, and the
// engine's whole state afterwards must be identical, bit for bit. Small blocks
// put block, size and ring boundaries everywhere in these small searches.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "TestAccess.hpp"
#include "transform/Donusum_2D.hpp"
#include "transform/SearchKernel.hpp"

namespace revevora {
namespace {

// A point set the engine has not seen: scattered points, a similarity (Helmert
// sets) or an affine map with unequal axis scales and shear (affine sets),
// centimetre noise and a few gross errors of a few decimetres.
void FillRandom(TDonusum2D& engine, int count, bool affineMap, unsigned seed) {
  // All draws come from one generator seeded per call, so the same seed rebuilds the same points.
  // Search relies on this, because it builds a fresh engine for every run.
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> spread(-3000.0, 3000.0);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::normal_distribution<double> noise(0.0, 0.015);
  // A random rotation angle over a full turn, and a scale within ±1e-5 of 1.
  const long double theta = unit(rng) * 6.283185307179586L;
  const long double m = 1 + (unit(rng) - 0.5) * 2e-5L;
  long double ka = m * std::cos(theta), kb = m * std::sin(theta), kc = kb, kd = ka;
  // For the affine map, kc shifts by 3e-5 and kd by a factor of 1 + 4e-5. The two axes then differ
  // in scale and there is shear, which a similarity cannot fit.
  if (affineMap) {
    kc += 3e-5L;
    kd *= 1 + 4e-5L;
  }
  // Any earlier points are cleared first. Points are numbered from 1, so point i + 1 receives the
  // i-th record.
  engine.ClearPoints();
  for (int i = 0; i < count; ++i) {
    TPointRec2D p;
    p.NokNo = "P" + std::to_string(100 + i);
    p.X1 = 4400000.0L + spread(rng);
    p.Y1 = 480000.0L + spread(rng);
    p.X2 = ka * p.X1 - kb * p.Y1 + 812.25L + noise(rng);
    p.Y2 = kc * p.X1 + kd * p.Y1 - 97.5L + noise(rng);
    // About 20% of the points get +0.1 to +0.5 on X2 and about 10% get -0.1 to -0.5 on Y2: the
    // gross errors.
    if (unit(rng) < 0.2) p.X2 += 0.1 + unit(rng) * 0.4;
    if (unit(rng) < 0.1) p.Y2 -= 0.1 + unit(rng) * 0.4;
    engine.AddPoint();
    engine.SetPoint(i + 1, p);
  }
  engine.SelectAll(true);
}

// One step event's arguments, without the stop flag. The defaulted == compares the long doubles
// exactly.
struct Event {
  bool accepted;
  int index, pointCount;
  std::string combination, m0Text, olcekText;
  long double vxMax, vyMax;
  bool operator==(const Event&) const = default;
};

// Everything a search leaves behind.
struct Outcome {
  // A count of -1 means OnSearchCount never ran. ranToEnd stays empty and error is filled when
  // AutoSearch threw.
  std::int64_t count = -1;
  std::vector<Event> events;
  std::optional<bool> ranToEnd;
  std::string error;
  std::vector<std::string> results;
  TPoint2DList points;
  int selectedCount = 0;
  std::vector<long double> fields;
};

void ExpectSamePoints(const TPoint2DList& a, const TPoint2DList& b) {
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    SCOPED_TRACE(a[i].NokNo);
    const TPointRec2D& p = a[i];
    const TPointRec2D& q = b[i];
    EXPECT_EQ(p.Sec, q.Sec);
    EXPECT_EQ(p.Uyusumlu, q.Uyusumlu);
    // Ten long-double fields of each point, compared exactly with no tolerance.
    const long double x[] = {p.dX1, p.dY1, p.dX2, p.dY2, p.y22, p.x22, p.VX, p.VY, p.T, p.Ty};
    const long double y[] = {q.dX1, q.dY1, q.dX2, q.dY2, q.y22, q.x22, q.VX, q.VY, q.T, q.Ty};
    for (int f = 0; f < 10; ++f) EXPECT_EQ(x[f], y[f]) << "field " << f;
  }
}

void ExpectSame(const Outcome& a, const Outcome& b) {
  EXPECT_EQ(a.count, b.count);
  EXPECT_EQ(a.ranToEnd, b.ranToEnd);
  EXPECT_EQ(a.error, b.error);
  EXPECT_EQ(a.results, b.results);
  // An ASSERT, so the loop below never reads past the shorter list.
  ASSERT_EQ(a.events.size(), b.events.size());
  for (std::size_t i = 0; i < a.events.size(); ++i) {
    ASSERT_EQ(a.events[i], b.events[i]) << "event " << i << " " << a.events[i].combination;
  }
  EXPECT_EQ(a.selectedCount, b.selectedCount);
  EXPECT_EQ(a.fields, b.fields);
  ExpectSamePoints(a.points, b.points);
}

// stopAt > 0 stops at that step; onStop runs in the handler before it stops.
Outcome Search(const std::function<void(TDonusum2D&)>& build, int threads, std::int64_t blockSize,
               int stopAt = 0, const std::function<void(TDonusum2D&)>& onStop = {}) {
  // Each run gets a fresh engine, so every run starts from the same state.
  TDonusum2D engine;
  build(engine);
  engine.SetThreadCount(threads);
  TDonusum2DTestAccess::SetSearchBlockSize(engine, blockSize);
  Outcome o;
  engine.OnSearchCount = [&](std::int64_t c) { o.count = c; };
  engine.OnSearchStep = [&](bool accepted, int index, int pointCount,
                            const std::string& combination, const std::string& m0,
                            const std::string& olcek, long double vxMax, long double vyMax,
                            bool& stop) {
    o.events.push_back({accepted, index, pointCount, combination, m0, olcek, vxMax, vyMax});
    // With the default stopAt of 0 this never matches, because the size is at least 1 after the
    // push.
    if (static_cast<int>(o.events.size()) == stopAt) {
      // onStop acts on the engine from inside the step event, before the stop takes effect.
      if (onStop) onStop(engine);
      stop = true;
    }
  };
  // An error is recorded as its message, and the results and state are still read afterwards, so
  // errors are compared along with everything else.
  try {
    o.ranToEnd = engine.AutoSearch(kTurkishSeparators);
  } catch (const std::exception& e) {
    o.error = e.what();
  }
  o.results = engine.Results();
  o.points = engine.Points();
  o.selectedCount = engine.SelectedCount();
  // Seventeen transformation and accuracy values, compared exactly between runs.
  o.fields = {engine.C(),         engine.ka(),     engine.kb(),     engine.kc(),
              engine.kd(),        engine.X0(),     engine.Y0(),     engine.Olcek(),
              engine.Donukluk(),  engine.OlcekX(), engine.OlcekY(), engine.DonuklukX(),
              engine.DonuklukY(), engine.M0(),     engine.Mp(),     engine.VxMax(),
              engine.VyMax()};
  return o;
}

struct Case {
  const char* name;
  TDonusumTuru kind;
  int points;
  TCriteria criteria;
  std::vector<int> mandatory;
  int minNok = 4, maxNok = 15;
  double olcekLimit = 3.0;
};

// The criteria set the other cases are built from by Include and Exclude.
const TCriteria kDefault{crM0, crMaxDuzeltme, crMaxNok, crMinNok, crTumuUyusumlu};

std::vector<Case> Cases() {
  TCriteria noConsistency = kDefault;
  noConsistency.Exclude(crTumuUyusumlu);
  TCriteria descending = kDefault;
  descending.Include(crCoktanAza);
  TCriteria scale = kDefault;
  scale.Include(crOlcek);
  TCriteria scaleDown = scale;
  scaleDown.Include(crCoktanAza);
  TCriteria mandatory = kDefault;
  mandatory.Include(crZorunlu);
  TCriteria mandatoryDown = mandatory;
  mandatoryDown.Include(crCoktanAza);
  TCriteria noConsistencyDown = noConsistency;
  noConsistencyDown.Include(crCoktanAza);
  return {
      {"Helmert, default, ascending", dtHelmert, 11, kDefault, {}},
      {"Helmert, default, descending", dtHelmert, 12, descending, {}},
      {"Helmert, not all consistent", dtHelmert, 11, noConsistency, {}},
      {"Helmert, scale 2 ppm, ascending", dtHelmert, 11, scale, {}, 4, 15, 2.0},
      {"Helmert, scale 5 ppm, descending", dtHelmert, 10, scaleDown, {}, 4, 15, 5.0},
      {"Helmert, mandatory 2 and 9", dtHelmert, 11, mandatory, {2, 9}},
      {"Helmert, mandatory 1, 5 and 11, descending, 5 to 9",
       dtHelmert,
       11,
       mandatoryDown,
       {1, 5, 11},
       5,
       9},
      {"affine, default, ascending", dtAfin, 11, kDefault, {}},
      {"affine, default, descending", dtAfin, 12, descending, {}},
      {"affine, not all consistent, descending", dtAfin, 11, noConsistencyDown, {}},
      {"affine, mandatory 4 and 6", dtAfin, 11, mandatory, {4, 6}},
      {"affine, scale flag (not applied)", dtAfin, 10, scale, {}},
  };
}

// The case is captured by copy, so the builder stays valid after the vector from Cases() is gone.
std::function<void(TDonusum2D&)> Builder(const Case& c, unsigned seed) {
  return [c, seed](TDonusum2D& e) {
    FillRandom(e, c.points, c.kind == dtAfin, seed);
    e.SetDonusumTuru(c.kind);
    e.SetCriteria(c.criteria);
    e.CompareParams().MinNok = c.minNok;
    e.CompareParams().MaxNok = c.maxNok;
    e.CompareParams().OlcekLimit = c.olcekLimit;
    for (const int m : c.mandatory) e.AddMandatory(m);
  };
}

TEST(ParallelSearch, SameEventsResultsAndStateAsOneThread) {
  // Each case gets its own seed, 1001 upwards.
  unsigned seed = 1000;
  for (const Case& c : Cases()) {
    ++seed;
    SCOPED_TRACE(c.name);
    const auto build = Builder(c, seed);
    // The reference run uses one thread and a block of 2048.
    const Outcome one = Search(build, 1, 2048);
    // value_or(false) fails both when the search was stopped and when it threw.
    ASSERT_TRUE(one.ranToEnd.value_or(false)) << one.error;
    // Criteria that accept some and reject others, or the comparison is weak.
    std::size_t accepted = one.results.size();
    EXPECT_GT(accepted, 0u);
    EXPECT_LT(accepted, one.events.size());
    for (const int threads : {2, 3, 8}) {
      for (const std::int64_t block : {1, 7, 100}) {
        SCOPED_TRACE("threads " + std::to_string(threads) + ", block " + std::to_string(block));
        ExpectSame(Search(build, threads, block), one);
      }
    }
  }
}

TEST(ParallelSearch, StopsAtRandomStepsKeepExactlyTheResultsSoFar) {
  std::mt19937 rng(20261212);
  const auto cases = Cases();
  for (int trial = 0; trial < 24; ++trial) {
    const Case& c = cases[static_cast<std::size_t>(trial) % cases.size()];
    const auto build = Builder(c, 77 + static_cast<unsigned>(trial));
    const Outcome full = Search(build, 1, 2048);
    const int total = static_cast<int>(full.events.size());
    // The first, the last and any step between.
    const int stopAt = trial == 0   ? 1
                       : trial == 1 ? total
                                    : std::uniform_int_distribution<int>(1, total)(rng);
    const int threads = 2 + trial % 3;
    const std::int64_t block = std::uniform_int_distribution<int>(1, 300)(rng);
    SCOPED_TRACE(std::string(c.name) + ", stop at " + std::to_string(stopAt) + ", threads " +
                 std::to_string(threads) + ", block " + std::to_string(block));
    const Outcome one = Search(build, 1, 2048, stopAt);
    // Even a stop on the very last step makes AutoSearch return false.
    EXPECT_EQ(one.ranToEnd, std::optional<bool>(false));
    ASSERT_EQ(one.events.size(), static_cast<std::size_t>(stopAt));
    ExpectSame(Search(build, threads, block, stopAt), one);

    // "Yarıda Kes": the handler shows the last result found and stops.
    const auto showLast = [](TDonusum2D& e) {
      if (!e.Results().empty()) e.LoadResult(static_cast<int>(e.Results().size()) - 1);
    };
    const Outcome kept = Search(build, 1, 2048, stopAt, showLast);
    const Outcome keptParallel = Search(build, threads, block, stopAt, showLast);
    EXPECT_EQ(keptParallel.results, kept.results);
    EXPECT_EQ(keptParallel.events, kept.events);
    EXPECT_EQ(keptParallel.fields, kept.fields);
    EXPECT_EQ(keptParallel.selectedCount, kept.selectedCount);
    // With no result, nothing was loaded and the points are not compared.
    if (!kept.results.empty()) {
      // The selected points are the loaded result's, with the same values.
      ASSERT_EQ(keptParallel.points.size(), kept.points.size());
      for (std::size_t i = 0; i < kept.points.size(); ++i) {
        EXPECT_EQ(keptParallel.points[i].Sec, kept.points[i].Sec);
        // Only the loaded result's selected points are compared in detail.
        if (!kept.points[i].Sec) continue;
        EXPECT_EQ(keptParallel.points[i].T, kept.points[i].T);
        EXPECT_EQ(keptParallel.points[i].Uyusumlu, kept.points[i].Uyusumlu);
        EXPECT_EQ(keptParallel.points[i].VX, kept.points[i].VX);
        EXPECT_EQ(keptParallel.points[i].dY2, kept.points[i].dY2);
      }
    }
  }
}

TEST(ParallelSearch, ErrorsComeAtTheSameStepWithTheSameStateAsOneThread) {
  struct ErrorCase {
    const char* name;
    std::function<void(TDonusum2D&)> build;
    const char* message;
  };
  const auto base = [](TDonusumTuru kind, TCriteria criteria, int minNok) {
    return [=](TDonusum2D& e) {
      FillRandom(e, 10, kind == dtAfin, 4242);
      e.SetDonusumTuru(kind);
      e.SetCriteria(criteria);
      e.CompareParams().MinNok = minNok;
    };
  };
  TCriteria down = kDefault;
  down.Include(crCoktanAza);
  TCriteria all{crMinNok, crMaxNok};
  // The first two cases fail on the 3-point combination, reached after every larger one in
  // descending order and first in ascending order. The third puts points 3 to 7 on one line in
  // system 1, and the affine solve fails only on a combination of exactly those five. The fourth
  // accepts everything: 848 combinations of 4 to 10 out of 10 points, far past the limit of 150
  // set below.
  ErrorCase cases[] = {
      {"Helmert from 3 points, descending: after every larger combination",
       base(dtHelmert, down, 3), "Ortak nokta sayısı minimum 4 olmalıdır !"},
      {"Helmert from 3 points, ascending: at the first", base(dtHelmert, kDefault, 3),
       "Ortak nokta sayısı minimum 4 olmalıdır !"},
      {"affine: five points on one line, met half-way",
       [](TDonusum2D& e) {
         FillRandom(e, 10, true, 99);
         for (int i = 3; i <= 7; ++i) {
           TPointRec2D p = e.GetPoint(i);
           p.X1 = 4400000.0L + 125.0L * i;
           p.Y1 = 480000.0L - 250.0L * i;
           e.SetPoint(i, p);
         }
         e.SetDonusumTuru(dtAfin);
         e.SetCriteria({crMinNok, crMaxNok});
         e.CompareParams().MinNok = 5;
       },
       "Seçilen noktalar 1. sistemde bir doğru üzerinde; afin dönüşüm hesaplanamaz!"},
      {"result limit", base(dtHelmert, all, 4),
       "Toplam sonuç sayısı 2147483647'yi buldu. Artık devam edilemez"},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    const auto build = [&](TDonusum2D& e) {
      c.build(e);
      // The name picks the case whose limit is lowered through the test access.
      if (std::string(c.name) == "result limit") TDonusum2DTestAccess::SetResultLimit(e, 150);
    };
    const Outcome one = Search(build, 1, 2048);
    EXPECT_EQ(one.error, c.message);
    for (const int threads : {2, 4}) {
      for (const std::int64_t block : {1, 13}) {
        SCOPED_TRACE("threads " + std::to_string(threads) + ", block " + std::to_string(block));
        ExpectSame(Search(build, threads, block), one);
      }
    }
  }
}

// The inner solve of the parallel search against Solve, value for value, on every
// combination: m0, the scale difference and the largest corrections with the
// same bits, and a failure exactly where Solve raises an error. (The search's
// texts would hide a last-bit difference.)
TEST(ParallelSearch, InnerSolveEqualsSolveBitForBit) {
  struct Set {
    const char* name;
    TDonusumTuru kind;
    unsigned seed;
    bool collinear;
  };
  const Set sets[] = {{"Helmert", dtHelmert, 5, false},
                      {"affine", dtAfin, 6, false},
                      {"affine with five collinear points", dtAfin, 7, true},
                      {"Helmert with five collinear points", dtHelmert, 8, true}};
  for (const Set& set : sets) {
    SCOPED_TRACE(set.name);
    TDonusum2D engine;
    FillRandom(engine, 11, set.kind == dtAfin, set.seed);
    if (set.collinear) {
      for (int i = 2; i <= 6; ++i) {
        TPointRec2D p = engine.GetPoint(i);
        p.X1 = 4400000.0L + 125.0L * i;
        p.Y1 = 480000.0L - 250.0L * i;
        engine.SetPoint(i, p);
      }
    }
    engine.SetDonusumTuru(set.kind);
    const int low = set.kind == dtAfin ? 5 : 4, high = 11;
    // The solver works on 0-based point indices, while the engine's points are numbered from 1.
    const search::TSearchSetup setup = search::MakeSetup(engine, {}, true, low, high);
    search::TCombinationSolver solver(setup);
    int solved = 0, failed = 0;
    for (int k = low; k <= high; ++k) {
      std::vector<int> c(static_cast<std::size_t>(k));
      for (int i = 0; i < k; ++i) c[static_cast<std::size_t>(i)] = i;
      // changedFrom is the first position that differs from the previous combination. It is 0 for
      // the first combination of each size.
      int changedFrom = 0;
      for (;;) {
        search::TStepRecord r;
        const bool ok = solver.Solve(c.data(), k, changedFrom, r);
        // Selects exactly the combination's points, so engine.Solve works on the same set.
        engine.SelectAll(false);
        for (const int i : c) {
          TPointRec2D p = engine.GetPoint(i + 1);
          p.Sec = true;
          engine.SetPoint(i + 1, p);
        }
        bool threw = false;
        try {
          engine.Solve();
        } catch (const Error&) {
          threw = true;
        }
        ASSERT_EQ(ok, !threw) << "combination of " << k << " from " << c[0];
        if (ok) {
          ++solved;
          ASSERT_EQ(r.m0, engine.M0());
          ASSERT_EQ(r.vxMax, engine.VxMax());
          ASSERT_EQ(r.vyMax, engine.VyMax());
          if (set.kind == dtHelmert) {
            // The solver's ppm is the absolute scale difference, |1 - Olcek| · 10^6.
            ASSERT_EQ(r.ppm, std::fabs((1 - engine.Olcek()) * 1000000));
          }
        } else {
          ++failed;
        }
        // Steps to the next k-subset of 0..10. The loop finds the rightmost position below its
        // maximum of 11 - k + i, raises it, and resets the positions after it. For k = 4,
        // {0,1,2,10} becomes {0,1,3,4} with changedFrom 2.
        int i = k - 1;
        while (i >= 0 && c[static_cast<std::size_t>(i)] == 11 - k + i) --i;
        if (i < 0) break;
        ++c[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < k; ++j) {
          c[static_cast<std::size_t>(j)] = c[static_cast<std::size_t>(j) - 1] + 1;
        }
        changedFrom = i;
      }
    }
    // Helmert solves sizes 4 to 11 out of 11 points, 2048 - 232 = 1816 combinations. Affine solves
    // sizes 5 to 11, 1486.
    EXPECT_GT(solved, 1000);
    // Only the affine set with collinear points may fail. Helmert must solve every combination,
    // the collinear ones included.
    EXPECT_EQ(failed > 0, set.kind == dtAfin && set.collinear);
  }
}

TEST(ParallelSearch, ThreadCountOption) {
  TDonusum2D engine;
  // 0 is the value when no count is set, and the effective count is still at least 1.
  EXPECT_EQ(engine.ThreadCount(), 0);
  EXPECT_GE(engine.EffectiveThreadCount(), 1);
  engine.SetThreadCount(3);
  EXPECT_EQ(engine.ThreadCount(), 3);
  EXPECT_EQ(engine.EffectiveThreadCount(), 3);
  // A negative count is stored as 0.
  engine.SetThreadCount(-2);
  EXPECT_EQ(engine.ThreadCount(), 0);
}

}  // namespace
}  // namespace revevora
