#pragma once
// The template report: the program's one report object (`myReport`) and its
// sub-reports. A run copies a template workbook to a new temporary file, fills
// one sheet from a data set and each sub-report's sheet from its own, and
// returns the filled file; showing it is the caller's job
// (UserInterface::OpenWorkbook). The template itself is only read.
//
// Template language (see docs/reports.md):
// - `{NAME}` in a cell is a placeholder. A cell that is exactly one placeholder
//   takes the value with its type (a number stays a number); placeholders inside
//   longer text are replaced by their text (numbers in general format).
//   NAME is any run of characters other than braces and white space.
// - A NAME that is a column of the data set (ASCII letter case ignored) takes
//   the record's value; every other NAME goes to OnGetFieldValue, compared
//   exactly. A NAME nobody answers stops the run with an error naming it.
// - The record band is the rows of the sheet-scoped defined name "MasterData"
//   (e.g. GRID!$A$7:$I$7). They are repeated once per record, first to last,
//   and everything below moves down. Cells outside the band are filled once,
//   with the data set standing on its first record. Without "MasterData" the
//   whole sheet is filled once that way. An empty data set leaves the band
//   rows once, their placeholders emptied.
#include <filesystem>
#include <functional>
#include <string>

#include "common/Separators.hpp"
#include "reports/CellValue.hpp"
#include "reports/ReportDataSet.hpp"
#include "reports/Workbook.hpp"

namespace revevora {

class TReport {
 public:
  // Where a written cell lies: above, inside or below the record band.
  enum class Band { Header, MasterData, Footer };

  // Answers a placeholder that is not a column: sets `value` and returns true,
  // or returns false when it does not know `field`.
  using GetFieldValueHandler = std::function<bool(const std::string& field, CellValue& value)>;
  // Called for every cell written: the placeholder cells outside the band and
  // every cell of every band row, after its record's rows are filled. Rows and
  // columns are 1-based; `rowInTemplate` is the row the cell came from.
  using FormatCellHandler =
      std::function<void(Band band, int rowInTemplate, int rowInReport, int columnInReport,
                         Worksheet& sheet, const CellValue& value)>;
  // Called once the sheet is filled, with its last used row and column.
  using AfterBuildHandler = std::function<void(Worksheet& sheet, int rowCount, int colCount)>;

  // What a run reads. DataSet and SubReport are not owned and must outlive Build.
  ReportDataSet* DataSet = nullptr;
  std::filesystem::path Template;  // full path; a sub-report's own is not used
  std::string TemplSheet;          // letter case ignored; empty = the first sheet
  TReport* SubReport = nullptr;    // filled after this one, into the same workbook

  GetFieldValueHandler OnGetFieldValue;
  FormatCellHandler OnFormatCell;
  AfterBuildHandler OnAfterBuild;

  // Separators for numbers written into longer text.
  Separators NumberSeparators = kPointSeparators;

  // Clears DataSet, Template, SubReport and TemplSheet; the handlers stay.
  void ResetReport();

  // Fills a temporary copy of Template (named by UniqueTempFileName with the
  // template's extension) and returns its path. Throws Error, naming the file
  // for a missing template and the name for an unanswered placeholder; then no
  // file is left behind, and the template is never written.
  std::filesystem::path Build();

  // Fills this report's sheet (and its sub-reports') in an open workbook.
  void Fill(Workbook& workbook);

 private:
  void FillSheet(Workbook& workbook, const std::string& templateName);
};

}  // namespace revevora
