// The transformation sheet's search beside the engine's own in the same run: 20
// points, sizes 4 to 15 (1 041 029 combinations), only the point-count criteria,
// so that every combination is accepted and the sheet stores about a million
// result rows (engine, events, rows stored, the grid hook every 1 000 rows). The
// engine alone keeps the accepted texts as a minimal step handler. Counters: the
// seconds of each and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <sstream>

#include "TransformTestData.hpp"
#include "cli/CliProgram.hpp"
#include "cli/CliUserInterface.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Table.hpp"
#include "sheets/Program.hpp"
#include "sheets/TransformSheet.hpp"
#include "transform/Donusum_2D.hpp"

namespace {

using namespace revevora;

void FillPoints(TDonusum2D& engine) {
  const long double grad = 0.001L * 200.0L / std::acos(-1.0L);
  testdata::FillSimilarity(engine, 20, 1 + 3e-6L, grad, 0.02, 3);
}

TCriteria CountOnly() { return TCriteria{crMaxNok, crMinNok, crCoktanAza}; }

double EngineAlone(std::size_t& accepted) {
  TDonusum2D engine;
  FillPoints(engine);
  engine.SetCriteria(CountOnly());
  engine.CompareParams().MinNok = 4;
  engine.CompareParams().MaxNok = 15;
  long kept = 0;
  engine.OnSearchStep = [&](bool ok, int, int, const std::string&, const std::string& m0,
                            const std::string&, long double, long double, bool&) {
    if (ok) kept += static_cast<long>(m0.size());
  };
  const auto start = std::chrono::steady_clock::now();
  engine.AutoSearch(kPointSeparators);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  accepted = engine.Results().size();
  benchmark::DoNotOptimize(kept);
  return took.count();
}

double ThroughTheSheet(int& rows) {
  std::ostringstream messages;
  CliUserInterface ui(messages);
  Program program{ui};
  StartCommandLineProgram(program, REVEVORA_PROGRAM_DIR, kPointSeparators);
  TransformSheet& sheet = program.Transform();
  FillPoints(*program.Donusum());
  sheet.UpdateHelmertTable();
  sheet.LoadItemsToZorunluList();
  for (const char* box : {"cbParamM0", "cbParamMaxDuzeltme", "cbTumuUyusumlu"})
    sheet.SetChecked(box, false);
  sheet.SetEditText("edParamMaxNok", "15");
  long repaints = 0;
  sheet.RepaintResults = [&] { ++repaints; };
  const auto start = std::chrono::steady_clock::now();
  sheet.actCalculateDonusumAutoExecute();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  rows = program.Db().tbSonucHelmert.RecordCount();
  benchmark::DoNotOptimize(repaints);
  return took.count();
}

void BM_SheetSearch20(benchmark::State& state) {
  double engineSeconds = 0, sheetSeconds = 0;
  std::size_t accepted = 0;
  int rows = 0;
  for (auto _ : state) {
    engineSeconds = EngineAlone(accepted);
    sheetSeconds = ThroughTheSheet(rows);
  }
  if (static_cast<std::size_t>(rows) != accepted) state.SkipWithError("row count differs");
  state.counters["engine_s"] = engineSeconds;
  state.counters["sheet_s"] = sheetSeconds;
  state.counters["ratio"] = sheetSeconds / engineSeconds;
  state.counters["rows"] = rows;
}
BENCHMARK(BM_SheetSearch20)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
