// Report filling at realistic and large sizes: the velocity report (one band
// row per record, bold reference rows, fitted columns) and the TKGM A4 pages
// (a sheet copy per ten points).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "reports/MemoryDataSet.hpp"
#include "reports/TReport.hpp"
#include "reports/Workbook.hpp"

namespace {

using namespace revevora;

// The root of the template paths, taken from the build-time macro.
const std::filesystem::path kProgram = REVEVORA_PROGRAM_DIR;

void BM_HizHesabiReport(benchmark::State& state) {
  // Fills state.range(0) rows; rows with i % 10 == 0 get UsedRef "REFERANS", so 100 rows give 10
  // such rows.
  MemoryDataSet sonuc({"NO", "X", "Y", "Z", "VX", "VY", "VZ", "EPOK", "UsedRef"});
  for (int i = 0; i < state.range(0); ++i) {
    sonuc.AddRow({"P" + std::to_string(i), 4208830.1234 + i, 2334850.5678, 4171267.9012, -0.0121,
                  0.0105, 0.0087, 2012.4567, i % 10 == 0 ? "REFERANS" : "T01;T02;T03"});
  }
  TReport report;
  // Only master-data cells are touched: column 1 raises the row height to at least 21, and a
  // column-8 value of "REFERANS" makes columns 1 to 9 of that row bold.
  report.OnFormatCell = [](TReport::Band band, int, int row, int column, Worksheet& sheet,
                           const CellValue& value) {
    if (band != TReport::Band::MasterData) return;
    if (column == 1 && sheet.RowHeight(row) < 21) sheet.SetRowHeight(row, 21);
    if (column == 8 && AsText(value) == "REFERANS") {
      for (int c = 1; c <= 9; ++c) sheet.SetBold(row, c);
    }
  };
  // The columns are fitted once, after the whole report is built.
  report.OnAfterBuild = [](Worksheet& sheet, int, int) { sheet.AutoFitColumns(); };
  for (auto _ : state) {
    report.DataSet = &sonuc;
    report.Template = kProgram / "HizHesabi.xlsx";
    // The file each Build returns is deleted inside the loop, so the deletion is timed as well.
    const auto file = report.Build();
    std::filesystem::remove(file);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_HizHesabiReport)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TkgmA4Pages(benchmark::State& state) {
  const std::filesystem::path out = std::filesystem::temp_directory_path() / "bench-tkgm-a4.xlsx";
  for (auto _ : state) {
    // The template is reopened every iteration, so each pass starts again from its one sheet.
    Workbook book = Workbook::Open(kProgram / "JeodezikFormatlar" / "TKGM_A4_format.xlsx");
    Worksheet* sheet = &book.ActiveSheet();
    // The point with i % 10 == 1 starts each page: from i = 11 on, the current sheet is copied as
    // ITRF-Sayfa(i/10+1), so i = 11 gives "ITRF-Sayfa2". Both blocks are cleared and r goes back
    // to 13, so ten points fill rows 13–22 and their second values fill rows 26–35.
    for (int i = 1, r = 13; i <= state.range(0); ++i, ++r) {
      if (i % 10 == 1) {
        if (i > 10) {
          sheet = &book.CopySheet(sheet->Name(), "ITRF-Sayfa" + std::to_string(i / 10 + 1));
          sheet->SetZoom(75);
        }
        sheet->ClearRange("A13", "X22");
        sheet->ClearRange("A26", "X35");
        r = 13;
      }
      for (const char* column : {"A", "B", "D", "E", "F", "G", "I", "K", "M", "Q", "V"}) {
        sheet->SetCell(column + std::to_string(r), std::string("4512345.678"));
        sheet->SetCell(column + std::to_string(r + 13), std::string("4208830.1234"));
      }
    }
    // Every iteration saves over the same output file.
    book.Save(out);
  }
  std::filesystem::remove(out);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_TkgmA4Pages)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
