// The velocity sheet's workbook.
#include "reports/TReport.hpp"
#include "reports/Worksheet.hpp"
#include "sheets/CommonReportKeys.hpp"
#include "sheets/Program.hpp"
#include "sheets/RowsReportSource.hpp"
#include "sheets/VelocitySheet.hpp"

namespace revevora {
namespace {

// The template is looked up in the program folder, and BuildExcelReport fills its bands from the
// SONUC rows.
constexpr const char* kTemplate = "HizHesabi.xlsx";
// Only copies of this template row in the master-data band get the minimum height and, for
// reference rows, bold text; every other row keeps the template's own format.
constexpr int kDataRow = 8;                 // the record band of the template
// Column numbers here are 1-based.
constexpr int kUsedRefColumn = 8;           // H
constexpr int kLastBoldColumn = 9;          // A to I
constexpr double kMinDataRowHeight = 21.0;  // points

}  // namespace

void VelocitySheet::actHizRaporToExcelExecute() {
  // Re-checks the enable condition, so a call while the action is disabled does nothing.
  if (!actHizRaporToExcelUpdate()) return;
  HandOverWorkbook(ui_, BuildExcelReport());
}

std::filesystem::path VelocitySheet::BuildExcelReport() {
  RowsReportSource source(Sonuc());
  TReport myReport;
  myReport.DataSet = &source;
  myReport.Template = program_.ProgramFolder() / kTemplate;
  myReport.NumberSeparators = program_.GetSeparators();
  myReport.OnGetFieldValue = [this](const std::string& field, CellValue& value) {
    return CommonReportKey(program_, program_.GetSeparators(), field, value);
  };
  myReport.OnFormatCell = [](TReport::Band band, int rowInTemplate, int rowInReport, int column,
                             Worksheet& sheet, const CellValue& value) {
    if (band != TReport::Band::MasterData || rowInTemplate != kDataRow) return;
    // Only raises the height; a row already taller keeps its height.
    if (sheet.RowHeight(rowInReport) < kMinDataRowHeight)
      sheet.SetRowHeight(rowInReport, kMinDataRowHeight);
    if (column == kUsedRefColumn && AsText(value) == kReferenceRow) {
      for (int c = 1; c <= kLastBoldColumn; ++c) sheet.SetBold(rowInReport, c);
    }
  };
  // Column widths are fitted once, after every row has been written.
  myReport.OnAfterBuild = [](Worksheet& sheet, int, int) { sheet.AutoFitColumns(); };
  return myReport.Build();
}

}  // namespace revevora
