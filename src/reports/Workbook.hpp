#pragma once
// An Office Open XML workbook (.xlsx) opened into memory: its sheets in tab
// order, the active sheet, sheet copies and defined names. The file read is
// never written; Save writes the whole workbook to a new file in one step.
//
// On opening, the calculation chain is dropped and full recalculation on load
// is switched on, so a spreadsheet program never trusts stale cached results.
// Supported input: workbooks written by Excel, LibreOffice or libxlsxwriter
// (worksheet XML in the default namespace).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/Worksheet.hpp"

namespace revevora {

class Workbook {
 public:
  // Throws Error naming the file when it is missing or not a workbook.
  static Workbook Open(const std::filesystem::path& file);
  ~Workbook();
  Workbook(Workbook&&) noexcept;
  Workbook& operator=(Workbook&&) noexcept;

  // Writes the workbook to `file` (created or replaced only when complete).
  void Save(const std::filesystem::path& file);

  std::vector<std::string> SheetNames() const;  // tab order
  std::size_t SheetCount() const;
  // The sheet of that name, letter case ignored; nullptr when there is none.
  Worksheet* FindSheet(std::string_view name);
  // The same, throwing RangeError that names the sheet.
  Worksheet& Sheet(std::string_view name);
  Worksheet& SheetAt(std::size_t index);
  std::size_t IndexOf(const Worksheet& sheet) const;

  // The sheet shown when the workbook opens.
  Worksheet& ActiveSheet();
  void SetActiveSheet(std::string_view name);

  // Copies all of `source` (cells, formats, heights, widths, merges, page
  // setup, its sheet-scoped defined names) to a new sheet `newName`, inserted
  // before the active sheet, and makes the copy active: a spreadsheet's
  // "copy the active sheet's cells to a new sheet" step. Throws RangeError for
  // a name already used, longer than 31 characters or holding []:*?/\.
  Worksheet& CopySheet(std::string_view source, std::string_view newName);

  // The formula of a defined name as the sheet sees it: the sheet's own
  // (sheet-scoped) name first, else the workbook-wide one.
  std::optional<std::string> DefinedName(std::string_view name, const Worksheet& sheet) const;

 private:
  Workbook();
  std::unique_ptr<WorkbookState> state_;
};

}  // namespace revevora
