// The epoch sheet's whole-table loops over 100 000 points, each through the
// sheet's own operation: reading a point file, the shift (date, epoch and the
// set-based update), the geographic and grid computation, and the grid file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "cli/CliProgram.hpp"
#include "cli/CliUserInterface.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Table.hpp"
#include "sheets/EpochSheet.hpp"
#include "sheets/Program.hpp"

namespace revevora {
namespace {

// The number of lines PointFile writes; each benchmark reports iterations times kPoints items.
constexpr int kPoints = 100000;

// 100 000 points of 8 words around Ankara, written once.
const std::filesystem::path& PointFile() {
  // A function-local static, so the file is written on the first call only and every benchmark in
  // the process then reuses it; the process id in the name keeps concurrent runs apart.
  static const std::filesystem::path file = [] {
    const auto path = std::filesystem::temp_directory_path() /
                      ("revevora-epoch-bench-" + std::to_string(::getpid()) + ".txt");
    std::ofstream out(path, std::ios::binary);
    char line[160];
    for (int i = 0; i < kPoints; ++i) {
      // d spreads the points: for i = 1234, d = 234·37 + 1·11 = 8669, giving X 4130617.5, Y
      // 2646986.5 and Z 4071624.5.
      const double d = (i % 1000) * 37.0 + (i / 1000) * 11.0;
      // Each line has the number, three coordinates and four more values, separated by single
      // spaces and ending in CRLF.
      std::snprintf(line, sizeof line, "P%06d %.4f %.4f %.4f -0.0203 0.0081 0.0105 2005.00\r\n", i,
                    4121948.5 + d, 2652187.9 - 0.6 * d, 4069023.8 + 0.3 * d);
      out << line;
    }
    return path;
  }();
  return file;
}

// Members are initialised in declaration order: ui writes to messages, program uses ui, and sheet
// points into program, valid only while this Sheet lives.
struct Sheet {
  std::ostringstream messages;
  CliUserInterface ui{messages};
  Program program{ui};
  EpochSheet* sheet = &program.Epoch();
  // The program is started in the constructor, before any call to the sheet.
  Sheet() { StartCommandLineProgram(program, REVEVORA_PROGRAM_DIR, kPointSeparators); }
  // Read, date, base epoch, ellipsoid (GRS80).
  void Prepare() {
    // Benchmarks that time a later step call Prepare first, so points, date, epoch and ellipsoid
    // are already set when the timed call runs.
    sheet->ReadPointFile(PointFile());
    sheet->DOMHesapla();
    sheet->edOlcuTarihiDateTimeChange(std::chrono::year_month_day{
        std::chrono::year(2008), std::chrono::month(5), std::chrono::day(15)});
    sheet->edDayanakRefEpokChange(2005.0);
    sheet->ElipsoidSec(1);
  }
};

void BM_ReadPointFile(benchmark::State& state) {
  Sheet s;
  // Called before the loop so that the one-time writing of the file stays out of the timed
  // iterations.
  PointFile();
  for (auto _ : state) {
    s.sheet->ReadPointFile(PointFile());
    benchmark::DoNotOptimize(s.sheet->NoktaRows().size());
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ReadPointFile)->Unit(benchmark::kMillisecond);

void BM_Shift(benchmark::State& state) {
  Sheet s;
  s.Prepare();
  for (auto _ : state) s.sheet->actOteleExecute();
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Shift)->Unit(benchmark::kMillisecond);

void BM_MeasurementDate(benchmark::State& state) {
  Sheet s;
  s.Prepare();
  // Applies the same date Prepare already set, so only the date change is timed.
  for (auto _ : state)
    s.sheet->edOlcuTarihiDateTimeChange(std::chrono::year_month_day{
        std::chrono::year(2008), std::chrono::month(5), std::chrono::day(15)});
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_MeasurementDate)->Unit(benchmark::kMillisecond);

void BM_ComputeGeographicAndGrid(benchmark::State& state) {
  Sheet s;
  s.Prepare();
  for (auto _ : state) s.sheet->actCalculateCogAndGridCoordinatesExecute();
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ComputeGeographicAndGrid)->Unit(benchmark::kMillisecond);

void BM_WriteGridFile(benchmark::State& state) {
  Sheet s;
  s.Prepare();
  // The computation runs once before the loop, so only the file writing is timed; every iteration
  // writes over the same target.
  s.sheet->actCalculateCogAndGridCoordinatesExecute();
  const auto target = std::filesystem::temp_directory_path() /
                      ("revevora-epoch-bench-" + std::to_string(::getpid()) + ".csv");
  for (auto _ : state) s.sheet->WriteCoordinateFile(target, EpochSheet::kGrid);
  std::filesystem::remove(target);
  state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_WriteGridFile)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace revevora
