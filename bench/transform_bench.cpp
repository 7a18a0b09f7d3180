// The transformation engine's hot paths: one Solve, and the whole combination
// search over 20 points with sizes 4 to 15 (1 041 029 solves) and the default
// criteria; and the single-file load of 100 000 point lines.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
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
// does, so the texts of every step are formed.
void BM_Search20(benchmark::State& state) {
  TDonusum2D engine;
  engine.SetDonusumTuru(static_cast<TDonusumTuru>(state.range(0)));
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
}
BENCHMARK(BM_Search20)
    ->ArgNames({"affine", "event"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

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
