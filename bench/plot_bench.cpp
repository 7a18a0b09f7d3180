// The plot's redraw over 10 000 points (5 000 references, 5 000 new points, in a
// 40 km square) with seven selected references and their outline: building the
// drawing (the queries, the outline, the symbols) and, where Qt is built, painting
// it on the 500 × 500 image. Pan and zoom redraw this on every step.
#include <benchmark/benchmark.h>

#include <cmath>
#include <sstream>

#include "cli/CliProgram.hpp"
#include "cli/CliUserInterface.hpp"
#include "data/Field.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Table.hpp"
#include "plot/PlotModel.hpp"
#include "sheets/Program.hpp"
#include "sheets/VelocitySheet.hpp"
#ifdef REVEVORA_BENCH_PAINT
#include <QGuiApplication>

#include "plot/PlotImage.hpp"
#endif

namespace revevora {
namespace {

constexpr int kPoints = 10000;

struct Plot {
  std::ostringstream messages;
  CliUserInterface ui{messages};
  Program program{ui};
  std::unique_ptr<PlotModel> model;
  Plot() {
    StartCommandLineProgram(program, REVEVORA_PROGRAM_DIR, kPointSeparators);
    ProgramDatabase& db = program.Db();
    Table& tutga = db.tbTutga;
    std::vector<YeniNoktaRow> newPoints;
    for (int i = 0; i < kPoints; ++i) {
      const bool reference = i % 2 == 0;
      const std::string number = (reference ? "T" : "N") + std::to_string(i);
      // A scatter over 40 km, irregular enough that no two points coincide; seven
      // references selected on a circle of 15 km round the centre.
      const bool selected = reference && i % 1400 == 0 && i / 1400 < 7;
      const double a = i / 1400 * 2 * M_PI / 7;
      const double north = selected ? 4420000.0 + 15000 * std::cos(a)
                                    : 4400000.0 + std::fmod(i * 7919.0, 40000.0) + i * 1e-3;
      const double east = selected ? 500000.0 + 15000 * std::sin(a)
                                   : 480000.0 + std::fmod(i * 104729.0, 40000.0);
      if (!reference) {
        YeniNoktaRow& r = newPoints.emplace_back();
        r.NokNo = number;
        r.GridX = north;
        r.GridY = east;
        r.SEC = selected;
        continue;
      }
      tutga.Append();
      tutga.FieldByName("NO").SetString(number);
      tutga.FieldByName("GridX").SetFloat(north);
      tutga.FieldByName("GridY").SetFloat(east);
      tutga.FieldByName("SEC").SetBoolean(selected);
      tutga.Post();
    }
    program.Velocity().ReplaceYeniNoktaRows(std::move(newPoints));
    model = std::make_unique<PlotModel>(db, program.Velocity(), 1, 96, 96, 500);
    model->Show();
  }
};

Plot& Shared() {
  static Plot plot;
  return plot;
}

void BM_BuildDrawing(benchmark::State& state) {
  Plot& p = Shared();
  std::size_t symbols = 0, lines = 0;
  for (auto _ : state) {
    const TPlotScene scene = p.model->DrawPlot();
    symbols = scene.symbols.size();
    lines = scene.outline.size();
    benchmark::DoNotOptimize(symbols);
  }
  state.counters["symbols"] = static_cast<double>(symbols);
  state.counters["outline"] = static_cast<double>(lines);
}
BENCHMARK(BM_BuildDrawing)->Unit(benchmark::kMillisecond);

#ifdef REVEVORA_BENCH_PAINT
void BM_RedrawWithPainting(benchmark::State& state) {
  static int argc = 3;
  static char name[] = "plot_bench", platform[] = "-platform", offscreen[] = "offscreen";
  static char* argv[] = {name, platform, offscreen, nullptr};
  static QGuiApplication app(argc, argv);
  Plot& p = Shared();
  QImage image(500, 500, QImage::Format_RGB32);
  TPlotPainter painter;  // the window keeps one for its whole life
  for (auto _ : state) {
    painter.Paint(image, p.model->DrawPlot(), *p.model);
    benchmark::DoNotOptimize(image.constBits());
  }
}
BENCHMARK(BM_RedrawWithPainting)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace revevora
