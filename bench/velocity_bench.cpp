// The velocity sheet's whole run over 2 000 selected references and 20 000 selected
// new points, for each method: preparing the references, estimating every point and
// writing SONUC (each iteration starts from an empty report).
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
#include "sheets/Program.hpp"
#include "sheets/VelocitySheet.hpp"

namespace revevora {
namespace {

// Each run expects SONUC to end with kReferences + kNewPoints = 22 000 rows.
constexpr int kReferences = 2000;
constexpr int kNewPoints = 20000;

// Reference lines get seven fields and new-point lines four. New points are offset by 1700 in a
// and step b by 140: i = 200 gives a = 20300, b = 280, x 4141188, y 2642130 and z 4075146.
std::filesystem::path WriteFile(const char* stem, int count, bool references) {
  const auto path =
      std::filesystem::temp_directory_path() /
      (std::string("revevora-velocity-bench-") + stem + "-" + std::to_string(::getpid()) + ".txt");
  std::ofstream out(path, std::ios::binary);
  char line[200];
  for (int i = 0; i < count; ++i) {
    // A region of a few hundred kilometres around Ankara; new points between them.
    const double a = (i % 97) * 3100.0 + (references ? 0.0 : 1700.0);
    const double b = (i / 97) * (references ? 2900.0 : 140.0);
    const double x = 4121000.0 + a - 0.4 * b, y = 2652000.0 - 0.5 * a + b,
                 z = 4069000.0 + 0.3 * a + 0.2 * b;
    // The three extra reference values change slightly with a and b.
    if (references)
      std::snprintf(line, sizeof line, "T%05d %.4f %.4f %.4f %.4f %.4f %.4f\n", i, x, y, z,
                    -0.02 + 1e-8 * a, 0.01 + 1e-8 * b, 0.009);
    else
      std::snprintf(line, sizeof line, "N%06d %.4f %.4f %.4f\n", i, x, y, z);
    out << line;
  }
  return path;
}

struct Sheet {
  std::ostringstream messages;
  CliUserInterface ui{messages};
  Program program{ui};
  VelocitySheet* sheet = &program.Velocity();
  // Everything here runs before Run's timed loop: start the program, create the matrices, read
  // both files and delete them, check all points, select each reference row, then set both epochs.
  Sheet() {
    StartCommandLineProgram(program, REVEVORA_PROGRAM_DIR, kPointSeparators);
    program.CreateEstimationMatrices();
    const auto tutga = WriteFile("tutga", kReferences, true);
    const auto points = WriteFile("new", kNewPoints, false);
    sheet->ReadTutgaFile(tutga);
    sheet->ReadNewPointFile(points, 0);
    std::filesystem::remove(tutga);
    std::filesystem::remove(points);
    sheet->miCheckAllClick(VelocitySheet::kCheckAll);
    Table& t = program.Db().tbTutga;
    // Selects the reference rows by index, from 0 to RecordCount − 1.
    for (int row = 0; row < t.RecordCount(); ++row) sheet->SetSelected(VelocitySheet::kReferencePoints, row, true);
    sheet->SetTutgaRefEpok(2005.0);
    sheet->SetOlcuEpok(2010.0);
  }
};

// The method number goes to SetKestirmeYontemi; the two benchmarks pass 0 and 1.
void Run(benchmark::State& state, int method) {
  Sheet s;
  s.sheet->SetKestirmeYontemi(method);
  for (auto _ : state) {
    // The report is cleared with the timing paused, so each timed estimate starts from an empty
    // SONUC and the count check after the loop sees the rows of one run only.
    state.PauseTiming();
    s.sheet->actClearHizRaporTableExecute();
    state.ResumeTiming();
    s.sheet->actNoktaKestirExecute();
    benchmark::DoNotOptimize(s.program.Velocity().Sonuc().RowCount());
  }
  if (s.program.Velocity().Sonuc().RowCount() != kReferences + kNewPoints)
    state.SkipWithError("SONUC does not hold every row");
  // Only new points are counted as items, not the references.
  state.SetItemsProcessed(state.iterations() * kNewPoints);
}

void BM_WeightedAverageRun(benchmark::State& state) { Run(state, 0); }
BENCHMARK(BM_WeightedAverageRun)->Unit(benchmark::kMillisecond);

void BM_SurfacePolynomialRun(benchmark::State& state) { Run(state, 1); }
BENCHMARK(BM_SurfacePolynomialRun)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace revevora
