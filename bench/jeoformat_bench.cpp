// The geodetic-format sheet: importing a point file of 10 000 points (each row
// converted to geographic coordinates, its zones, 6° and 3° grid coordinates and
// map sheets, through the field rules) and filling the TKGM A4 workbook for 1 000
// points, ten a page, saved to a temporary file. Also the Jdf save and load of the
// 10 000 rows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/CliProgram.hpp"
#include "cli/CliUserInterface.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Table.hpp"
#include "sheets/JeoFormatSheet.hpp"
#include "sheets/Program.hpp"

namespace revevora {
namespace {

// The stem and process id keep the names of the different benchmarks and of concurrent runs apart:
// stem "points" with ".txt" gives revevora-jeoformat-bench-points-<pid>.txt.
std::filesystem::path TempName(const char* stem, const char* ext) {
  return std::filesystem::temp_directory_path() /
         (std::string("revevora-jeoformat-bench-") + stem + "-" + std::to_string(::getpid()) + ext);
}

std::filesystem::path WritePoints(int count) {
  const auto path = TempName("points", ".txt");
  // Lines end in a bare newline.
  std::ofstream out(path, std::ios::binary);
  char line[200];
  for (int i = 0; i < count; ++i) {
    // A region of a few hundred kilometres around Ankara.
    const double a = (i % 100) * 2100.0, b = (i / 100) * 2300.0;
    // For i = 250, a = 105000 and b = 4600, giving X 4218606.9784 and Y 2609975.9033; each line
    // has the number, three coordinates and eight more values.
    std::snprintf(line, sizeof line,
                  "N%05d %.4f %.4f %.4f 0.0100 0.0200 0.0300 2005.25 0.001 0.001 0.002\n", i,
                  4115446.9784 + a - 0.4 * b, 2657875.9033 - 0.5 * a + b,
                  4071754.5839 + 0.3 * a + 0.2 * b);
    out << line;
  }
  return path;
}

// Members are initialised in declaration order, and sheet points into program.
struct Sheet {
  std::ostringstream messages;
  CliUserInterface ui{messages};
  Program program{ui};
  JeoFormatSheet* sheet = &program.JeoFormat();
  Sheet() { StartCommandLineProgram(program, REVEVORA_PROGRAM_DIR, kPointSeparators); }
};

void BM_Import10000Points(benchmark::State& state) {
  Sheet s;
  // The file is written outside the timed loop; each iteration reimports it into the same sheet,
  // and the check after the loop expects exactly 10 000 rows from the last import.
  const auto file = WritePoints(10000);
  for (auto _ : state) {
    s.sheet->ReadPointFile(file);
    benchmark::DoNotOptimize(s.sheet->JeoFormat().RowCount());
  }
  if (s.sheet->JeoFormat().RowCount() != 10000) state.SkipWithError("rows lost");
  std::filesystem::remove(file);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_Import10000Points)->Unit(benchmark::kMillisecond);

void BM_TkgmA4Workbook1000Points(benchmark::State& state) {
  Sheet s;
  const auto file = WritePoints(1000);
  // The points are read and their file deleted before the loop, so only the workbook building is
  // timed.
  s.sheet->ReadPointFile(file);
  std::filesystem::remove(file);
  for (auto _ : state) {
    const auto book = s.sheet->BuildTkgmA4Workbook();
    // An empty result ends the loop with an error instead of timing failed builds; each built
    // workbook is deleted inside the loop, so the deletion is timed too.
    if (!book) {
      state.SkipWithError("template missing");
      break;
    }
    std::filesystem::remove(*book);
  }
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_TkgmA4Workbook1000Points)->Unit(benchmark::kMillisecond);

void BM_JdfSave10000Rows(benchmark::State& state) {
  Sheet s;
  const auto file = WritePoints(10000);
  s.sheet->ReadPointFile(file);
  std::filesystem::remove(file);
  const auto jdf = TempName("save", ".Jdf");
  // Each iteration saves over the same file.
  for (auto _ : state) s.sheet->SaveJdf(jdf);
  std::filesystem::remove(jdf);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_JdfSave10000Rows)->Unit(benchmark::kMillisecond);

void BM_JdfLoad10000Rows(benchmark::State& state) {
  Sheet s;
  const auto file = WritePoints(10000);
  s.sheet->ReadPointFile(file);
  std::filesystem::remove(file);
  const auto jdf = TempName("load", ".Jdf");
  // Saved once before the loop; after repeated loads the check still expects exactly 10 000 rows.
  s.sheet->SaveJdf(jdf);
  for (auto _ : state) s.sheet->LoadJdf(jdf);
  if (s.sheet->JeoFormat().RowCount() != 10000) state.SkipWithError("rows lost");
  std::filesystem::remove(jdf);
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_JdfLoad10000Rows)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace revevora
