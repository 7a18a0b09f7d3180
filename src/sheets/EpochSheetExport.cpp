// The epoch sheet's outputs: coordinate files and workbooks.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>
#include <system_error>
#include <vector>

#include "common/ParallelFor.hpp"
#include "common/Text.hpp"
#include "platform/FileReplace.hpp"
#include "pointfiles/PointFile.hpp"
#include "data/ProgramDatabase.hpp"
#include "data/Query.hpp"
#include "geodesy/AngleText.hpp"
#include "geodesy/Epoch.hpp"
#include "reports/TReport.hpp"
#include "reports/Worksheet.hpp"
#include "sheets/CommonReportKeys.hpp"
#include "sheets/EpochSheet.hpp"
#include "sheets/Program.hpp"
#include "sheets/RowsReportSource.hpp"
#include "sheets/TableReportSource.hpp"
#include "sheets/UserInterface.hpp"

namespace revevora {
namespace {

// Radians per degree: dividing an ENLEM or BOYLAM value (radians) by it gives degrees for the DMS
// text.
constexpr long double kDegree = std::numbers::pi_v<long double> / 180.0L;
// Minimum height of a filled data row in a workbook; shorter rows are raised to it and taller rows
// are left as they are.
constexpr double kMinDataRowHeight = 21.0;  // points

// Templates beside the program.
constexpr const char* kTemplateMode0 = "TutgaEpokKaydir.xlsx";
// Template of the epoch view in mode 1; mode 0 uses kTemplateMode0.
constexpr const char* kTemplateMode1 = "C1C2EpokKaydir.xlsx";
// One template serves both the geographic and the grid view, with the sheets GRID, KART and COG
// filled by a chain of reports.
constexpr const char* kTemplateGridKartCog = "GRID_KART_COG.xlsx";

// "a.csv" and "A.Csv" both count as CSV and get commas; a name without an extension gets spaces.
bool IsCsvName(const std::filesystem::path& file) {
  return SameIgnoringAsciiCase(PathText(file.extension()), ".CSV");
}

// Only raises a row's height, never lowers it.
void RaiseRowHeight(Worksheet& sheet, int row) {
  if (sheet.RowHeight(row) < kMinDataRowHeight) sheet.SetRowHeight(row, kMinDataRowHeight);
}

}  // namespace

// --- Coordinate files ------------------------------------------------------------

bool EpochSheet::actSaveNoktaUpdate() const {
  // Only the Cartesian and grid views save a file, and only when the current row has a value that
  // is not stale; the geographic view always answers false.
  if (view_ == kEpokKaydirma) return !shiftStale_ && HasCurrentValue(&NoktaRow::X2);
  if (view_ == kGrid) return !derivedStale_ && HasCurrentValue(&NoktaRow::GridX);
  return false;
}

void EpochSheet::actSaveNoktaExecute() {
  // Repeats the availability check, so a call while the command is disabled does nothing.
  if (!actSaveNoktaUpdate()) return;
  std::string fileName;
  // Cancelling the dialog returns before anything is written.
  if (!AskSaveFile(ui_, "Koordinat Dosyası Oluştur", fileName, "*.txt",
                   view_ == kEpokKaydirma ? kFilterCartesian : kFilterGrid))
    return;
  // If writing throws, ConfirmSaved is never reached, so no success message is shown.
  WriteCoordinateFile(PathFromText(fileName), view_);
  ConfirmSaved(ui_, "Koordinat dosyası", PathFromText(fileName));
}

void EpochSheet::WriteCoordinateFile(const std::filesystem::path& file, int view) const {
  // View 2 (geographic) and any other value are refused.
  if (view != kEpokKaydirma && view != kGrid)
    throw RangeError("Bu görünümün koordinatları dosyaya yazılmaz");
  const char* const separator = IsCsvName(file) ? "," : " ";
  const char* const cartesian[] = {"NO", "X2", "Y2", "Z2"};
  const char* const grid[] = {"NO", "GridY", "GridX", "GridZ"};
  int columns[4];
  // The grid file puts the easting (GridY) before the northing (GridX).
  for (int i = 0; i < 4; ++i) columns[i] = table_.ColumnIndex(view == kGrid ? grid[i] : cartesian[i]);

  // Each block of rows is formatted into a text of its own, on every core; the
  // file is the blocks in order.
  std::vector<std::string> blocks(RowBlockCount(rows_.size()));
  // Each call writes only to its own entry of blocks, so the threads share no output; joining the
  // entries in index order keeps the rows in table order.
  ForRowBlocks(rows_.size(), [&](std::size_t block, std::size_t begin, std::size_t end) {
    std::string& text = blocks[block];
    for (std::size_t row = begin; row < end; ++row) {
      for (int i = 0; i < 4; ++i) {
        if (i > 0) text += separator;
        text += table_.TextAt(static_cast<int>(row), columns[i], false);
      }
      text += "\r\n";
    }
  });
  std::string text;
  for (std::string& block : blocks) {
    text += block;
    // Swapping with an empty string frees each block once it is appended, so the blocks and the
    // joined text are not all held in full at once.
    std::string().swap(block);
  }

  // The whole text goes out in a single replacement, which is what makes the file replaced whole
  // or not at all.
  ReplaceFileContents(file, WindowsTextBytes(text));
}

// --- Workbooks -------------------------------------------------------------------

bool EpochSheet::actSendToExcelUpdate() const {
  if (view_ == kEpokKaydirma) return !shiftStale_ && HasCurrentValue(&NoktaRow::X2);
  // The geographic and grid views both depend on ENLEM of the current row being present and up to
  // date.
  return !derivedStale_ && HasCurrentValue(&NoktaRow::ENLEM);
}

std::string EpochSheet::actSendToExcelHint() const {
  return view_ == kEpokKaydirma ? "Epok Kaydırma Hesabını Excel'e Gönder"
                                : "Grid-Kart-Coğrafi Koordinatları Excel'e Gönder";
}

void EpochSheet::actSendToExcelExecute() {
  if (!actSendToExcelUpdate()) return;
  HandOverWorkbook(ui_, BuildExcelReport(view_));
}

std::string EpochSheet::TarihText() const {
  if (!date_) return {};
  // Sixteen bytes hold "dd/mm/yyyy" and its terminator for a four-digit year, e.g. 5 March 2024
  // gives "05/03/2024".
  char text[16];
  std::snprintf(text, sizeof text, "%02u/%02u/%04d", static_cast<unsigned>(date_->day()),
                static_cast<unsigned>(date_->month()), static_cast<int>(date_->year()));
  return text;
}

std::string EpochSheet::GpsGunuText() const {
  return date_ ? std::to_string(DayOfYearNumber(*date_)) : std::string();
}

// llround rounds halves away from zero: 2005.5 gives "2006"; a blank archive edit gives "0".
std::string EpochSheet::RefEpokText() const { return std::to_string(std::llround(ArsivRefEpok())); }

// The source side matches the mode's reference side: mode 0 with the left side gives "REFERANS",
// mode 0 with the right side gives "ÖLÇÜ".
std::string EpochSheet::HangiEpokText() const { return mode_ == side_ ? "REFERANS" : "ÖLÇÜ"; }

bool EpochSheet::SheetKey(const RowsReportSource& source, const std::string& field,
                          CellValue& value, bool subSheet) const {
  if (field == "HANGIEPOK") {
    value = HangiEpokText();
  } else if (field == "REFEPOK") {
    // Sub-sheets show the epoch with decimals, e.g. 2005 becomes "2005.00".
    value = subSheet ? RefEpokText() + ".00" : RefEpokText();
  } else if (!subSheet) {
    if (field == "TARIH") {
      value = TarihText();
    } else if (field == "GPSGUNU") {
      value = GpsGunuText();
    } else if (field == "OLCUEPOK") {
      value = epochLabel_;
    } else {
      return false;
    }
  } else if (field == "XX" || field == "YY" || field == "ZZ") {
    // The coordinate keys follow the source side: "XX" with side 1 reads column "X2".
    const std::string column = std::string(1, field[0]) + (side_ == 0 ? "1" : "2");
    value = ToCellValue(source.CurrentValue(column));
  } else if (field == "COGENLEM" || field == "COGBOYLAM") {
    const Value angle = source.CurrentValue(field == "COGENLEM" ? "ENLEM" : "BOYLAM");
    // A missing angle gives an empty cell instead of a conversion of null.
    value = IsNullValue(angle)
                ? CellValue{}
                : DegreeToDMSText(ValueAsFloat(angle) / kDegree, program_.GetSeparators());
  } else {
    return false;
  }
  return true;
}

std::filesystem::path EpochSheet::BuildExcelReport(int view) {
  if (view < kEpokKaydirma || view > kGrid) throw RangeError("Böyle bir görünüm yok");
  // The reports keep the address of this local source, so Build must finish before the function
  // returns, which it does.
  RowsReportSource source(table_);
  const Separators& separators = program_.GetSeparators();

  // The main report and, for "GRID_KART_COG", its two sub-reports: they live for
  // this one build, as the data set their handlers read.
  TReport myReport;
  TReport REP_KART;
  TReport REP_COGRAFI;
  myReport.DataSet = &source;
  myReport.NumberSeparators = separators;
  // The sheet's keys are tried first; only unknown keys go on to the program-wide keys.
  myReport.OnGetFieldValue = [this, &source](const std::string& field, CellValue& value) {
    return SheetKey(source, field, value, false) ||
           CommonReportKey(program_, program_.GetSeparators(), field, value);
  };
  if (view == kEpokKaydirma) {
    myReport.Template = program_.ProgramFolder() / (mode_ == 0 ? kTemplateMode0 : kTemplateMode1);
    myReport.OnFormatCell = [](TReport::Band band, int rowInTemplate, int rowInReport, int,
                               Worksheet& sheet, const CellValue&) {
      // In the epoch view, only the data rows built from template row 7 are raised.
      if (band == TReport::Band::MasterData && rowInTemplate == 7)
        RaiseRowHeight(sheet, rowInReport);
    };
  } else {
    myReport.Template = program_.ProgramFolder() / kTemplateGridKartCog;
    myReport.TemplSheet = "GRID";
    // The main report (GRID) leads to KART, which leads to COG, and all three read the same
    // source.
    myReport.SubReport = &REP_KART;
    REP_KART.DataSet = &source;
    REP_KART.TemplSheet = "KART";
    REP_KART.SubReport = &REP_COGRAFI;
    REP_COGRAFI.DataSet = &source;
    REP_COGRAFI.TemplSheet = "COG";
    for (TReport* sub : {&REP_KART, &REP_COGRAFI}) {
      sub->NumberSeparators = separators;
      sub->OnGetFieldValue = [this, &source](const std::string& field, CellValue& value) {
        return SheetKey(source, field, value, true);
      };
      sub->OnFormatCell = [](TReport::Band band, int, int rowInReport, int, Worksheet& sheet,
                             const CellValue&) {
        if (band == TReport::Band::MasterData) RaiseRowHeight(sheet, rowInReport);
      };
    }
  }
  return myReport.Build();
}

bool EpochSheet::ColumnHasValues(const std::string& column) const {
  const int index = table_.ColumnIndex(column);
  // An unknown column name is an error rather than an answer of false.
  if (index < 0) throw RangeError("NOKTA tablosunda '" + column + "' sütunu yok");
  // Every row is scanned whatever the current row is, stopping at the first non-null value.
  for (int row = 0; row < table_.RowCount(); ++row)
    if (!IsNullValue(table_.ValueAt(row, index))) return true;
  return false;
}

}  // namespace revevora
