#pragma once
// Everything a report does with a template short of filling it, shared by the
// two workbook targets.
#include <algorithm>

#include "FuzzSupport.hpp"
#include "common/Error.hpp"
#include "reports/Workbook.hpp"

namespace revevora::fuzz {

// Everything a report does with a template short of filling it: every sheet's
// cells, heights and widths, and a save.
inline void ExerciseWorkbook(const std::filesystem::path& file) {
  try {
    Workbook book = Workbook::Open(file);
    for (std::size_t i = 0; i < book.SheetCount(); ++i) {
      Worksheet& sheet = book.SheetAt(i);
      const int rows = std::min(sheet.LastRow(), 64);
      for (int row = 1; row <= rows; ++row) {
        for (const auto& [column, value] : sheet.RowCells(row)) (void)column, (void)value;
        (void)sheet.RowHeight(row);
      }
      for (int column = 1; column <= std::min(sheet.LastColumn(), 32); ++column)
        (void)sheet.ColumnWidth(column);
      (void)sheet.CellText("A1");
      (void)book.DefinedName("MasterData", sheet);
    }
    (void)book.ActiveSheet();
    book.Save(WorkFolder() / "saved.xlsx");
  } catch (const revevora::Error&) {
  }
}

}  // namespace revevora::fuzz
