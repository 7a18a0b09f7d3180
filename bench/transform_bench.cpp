// The transformation engine's hot paths: one Solve, and the whole combination
// search over 20 points with sizes 4 to 15 (1 041 029 solves) and the default
// criteria, on one thread and on every core, and over 25 points with sizes 4 to 25;
// and the single-file load of 100 000 point lines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "TransformTestData.hpp"
#include "transform/Donusum_2D.hpp"

namespace {

using namespace revevora;

// The test suite's similarity set (a scale of 3 ppm, a small rotation, 2 cm
// noise) with one gross error, so that searches reject some combinations.
void Fill(TDonusum2D& engine, int count) {
  const long double grad = 0.001L * 200.0L / std::acos(-1.0L);
  testdata::FillSimilarity(engine, count, 1 + 3e-6L, grad, 0.02, 3);
  if (count >= 7) {
    TPointRec2D p = engine.GetPoint(7);
    p.X2 += 0.3L;
    engine.SetPoint(7, p);
  }
}

void BM_Solve(benchmark::State& state) {
  TDonusum2D engine;
  engine.SetDonusumTuru(static_cast<TDonusumTuru>(state.range(1)));
  Fill(engine, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    engine.Solve();
    benchmark::DoNotOptimize(engine.M0());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Solve)
    ->ArgNames({"points", "affine"})
    ->Args({10, 0})
    ->Args({20, 0})
    ->Args({10, 1})
    ->Args({20, 1});

// withEvent = 1: a step handler that keeps the accepted rows, as the sheet's
// does, so the texts of every step are formed. threads = 1: the one-thread
// search; 0: every core. Wall-clock time: the search runs on several threads.
void BM_Search20(benchmark::State& state) {
  TDonusum2D engine;
  engine.SetDonusumTuru(static_cast<TDonusumTuru>(state.range(0)));
  engine.SetThreadCount(static_cast<int>(state.range(2)));
  Fill(engine, 20);
  engine.CompareParams().MinNok = 4;  // what the sheet sets; default criteria
  long accepted = 0;
  if (state.range(1) != 0) {
    engine.OnSearchStep = [&](bool ok, int, int, const std::string&, const std::string& m0,
                              const std::string&, long double, long double, bool&) {
      if (ok) accepted += static_cast<long>(m0.size());
    };
  }
  std::int64_t count = 0;
  engine.OnSearchCount = [&](std::int64_t c) { count = c; };
  for (auto _ : state) {
    engine.AutoSearch(kTurkishSeparators);
    benchmark::DoNotOptimize(engine.Results().size());
  }
  state.SetItemsProcessed(state.iterations() * count);
  state.counters["combinations"] = static_cast<double>(count);
  state.counters["accepted"] = static_cast<double>(engine.Results().size());
  state.counters["threads"] = engine.EffectiveThreadCount();
}
BENCHMARK(BM_Search20)
    ->ArgNames({"affine", "event", "threads"})
    ->Args({0, 0, 1})
    ->Args({0, 0, 0})
    ->Args({0, 1, 1})
    ->Args({0, 1, 0})
    ->Args({1, 1, 1})
    ->Args({1, 1, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The one-thread and the every-core search side by side in each iteration, with a
// step handler, default criteria: 20 points with sizes 4–15 (1 041 029
// combinations) and 25 points with sizes 4–25 (33 551 806 combinations, about
// half a minute for both runs; one iteration). Checks that both give the same
// results. Counters: seconds and million combinations a second of each, and
// their ratio.
void BM_SearchSpeedup(benchmark::State& state) {
  const int points = static_cast<int>(state.range(0));
  const auto run = [&](int threads, std::int64_t& count, std::size_t& results, double& cpu) {
    TDonusum2D engine;
    engine.SetThreadCount(threads);
    engine.SetDonusumTuru(static_cast<TDonusumTuru>(state.range(1)));
    Fill(engine, points);
    engine.CompareParams().MinNok = 4;
    engine.CompareParams().MaxNok = static_cast<int>(state.range(2));
    long kept = 0;
    engine.OnSearchStep = [&](bool ok, int, int, const std::string&, const std::string& m0,
                              const std::string&, long double, long double, bool&) {
      if (ok) kept += static_cast<long>(m0.size());
    };
    engine.OnSearchCount = [&](std::int64_t c) { count = c; };
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    engine.AutoSearch(kTurkishSeparators);
    cpu += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    results = engine.Results().size();
    benchmark::DoNotOptimize(kept);
    return took.count();
  };
  double one = 0, all = 0, oneCpu = 0, allCpu = 0;
  std::int64_t count = 0;
  std::size_t oneResults = 0, allResults = 0;
  for (auto _ : state) {
    one += run(1, count, oneResults, oneCpu);
    all += run(0, count, allResults, allCpu);
    if (oneResults != allResults) state.SkipWithError("different results");
  }
  const double n = static_cast<double>(state.iterations());
  // Processor time of all the process's threads (std::clock on Linux): on a busy
  // machine the wall-clock figures shrink with the share of the cores the search
  // gets, the processor time per combination much less.
  state.counters["one_cpu_s"] = oneCpu / n;
  state.counters["all_cpu_s"] = allCpu / n;
  state.counters["one_s"] = one / n;
  state.counters["all_s"] = all / n;
  state.counters["one_Mps"] = static_cast<double>(count) / (one / n) / 1e6;
  state.counters["all_Mps"] = static_cast<double>(count) / (all / n) / 1e6;
  state.counters["ratio"] = one / all;
  state.counters["threads"] = TDonusum2D().EffectiveThreadCount();
  state.counters["combinations"] = static_cast<double>(count);
}
BENCHMARK(BM_SearchSpeedup)
    ->ArgNames({"points", "affine", "max"})
    ->Args({20, 0, 15})
    ->Args({20, 1, 15})
    ->Unit(benchmark::kSecond)
    ->Iterations(3)
    ->UseRealTime();
BENCHMARK(BM_SearchSpeedup)
    ->ArgNames({"points", "affine", "max"})
    ->Args({25, 0, 25})
    ->Unit(benchmark::kSecond)
    ->Iterations(1)
    ->UseRealTime();

// How soon a stop takes effect on every core, 25 points: the longest gap between
// two step events (a stop request is seen at the next one) and the time from the
// handler setting Stop to AutoSearch returning (workers joined, state restored).
void BM_SearchStop(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double worstGap = 0, worstStop = 0;
  for (auto _ : state) {
    TDonusum2D engine;
    Fill(engine, 25);
    engine.CompareParams().MinNok = 4;
    engine.CompareParams().MaxNok = 25;
    long steps = 0;
    Clock::time_point last = Clock::now(), stopped;
    engine.OnSearchStep = [&](bool, int, int, const std::string&, const std::string&,
                              const std::string&, long double, long double, bool& stop) {
      const Clock::time_point now = Clock::now();
      worstGap = std::max(worstGap, std::chrono::duration<double>(now - last).count());
      last = now;
      if (++steps == state.range(0)) {
        stop = true;
        stopped = Clock::now();
      }
    };
    engine.AutoSearch(kTurkishSeparators);
    worstStop = std::max(worstStop, std::chrono::duration<double>(Clock::now() - stopped).count());
  }
  state.counters["worst_gap_ms"] = worstGap * 1e3;
  state.counters["stop_ms"] = worstStop * 1e3;
}
BENCHMARK(BM_SearchStop)
    ->ArgNames({"steps"})
    ->Arg(2000000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// 100 000 lines "number Y1 X1 Y2 X2" with decimal commas, read and converted.
void BM_LoadCommonFile100k(benchmark::State& state) {
  const auto file = std::filesystem::temp_directory_path() / "revevora_bench_common.txt";
  {
    std::ofstream out(file, std::ios::binary);
    char line[160];
    for (int i = 0; i < 100000; ++i) {
      const double y = 512000.0 + i * 0.137, x = 4512000.0 + i * 0.291;
      std::snprintf(line, sizeof line, "N%d\t%.3f %.3f   %.3f %.3f\r\n", i + 1, y, x, y + 12.5,
                    x - 3.25);
      std::string text = line;
      for (char& c : text) {
        if (c == '.') c = ',';
      }
      out << text;
    }
  }
  TDonusum2D engine;
  for (auto _ : state) {
    engine.LoadCommonFile(file, kTurkishSeparators);
    benchmark::DoNotOptimize(engine.PointCount());
  }
  std::filesystem::remove(file);
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_LoadCommonFile100k)->Unit(benchmark::kMillisecond);

}  // namespace
