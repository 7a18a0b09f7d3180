#pragma once
// One worksheet of an open Workbook: cell values, row heights, bold cells, zoom,
// column widths, and the row repetition that report bands use. Rows and columns
// are 1-based; addresses are A1-style ("B39"). Every change stays in memory
// until Workbook::Save. A Worksheet lives as long as its Workbook.
//
// Writing keeps a cell's format: texts are written as inline strings (a shared
// string is never edited), numbers as numbers, an empty value clears the content
// only, as a spreadsheet's "clear contents" does. Formulas are not evaluated and
// not rewritten when rows move; templates keep them out of report bands.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "reports/CellValue.hpp"

namespace revevora {

struct WorkbookState;

class Worksheet {
 public:
  ~Worksheet();
  Worksheet(const Worksheet&) = delete;
  Worksheet& operator=(const Worksheet&) = delete;

  const std::string& Name() const;

  // The value shown in a cell (a formula's cached result); empty when the
  // cell does not exist.
  CellValue Cell(int row, int column) const;
  CellValue Cell(std::string_view address) const;
  // The text of a cell: a text as it is, a number in general format with ".".
  std::string CellText(std::string_view address) const;

  // Writes a value. A number must be finite, a text at most 32 767 characters
  // long (UTF-16 units, what a cell of a spreadsheet program holds): RangeError
  // naming the cell otherwise, and the cell is as it was. Texts are UTF-8;
  // characters XML cannot carry are written in the _xHHHH_ form, and a byte that
  // is not part of well-formed UTF-8 as "?".
  void SetCell(int row, int column, const CellValue& value);
  void SetCell(std::string_view address, const CellValue& value);

  // Clears the contents of the rectangle between two corner cells ("A13",
  // "X22"), keeping formats, heights and merges.
  void ClearRange(std::string_view firstCorner, std::string_view secondCorner);

  // The cells of a row that hold a value or a format, left to right.
  std::vector<std::pair<int, CellValue>> RowCells(int row) const;
  // The last row and column holding any cell (0 for an empty sheet).
  int LastRow() const;
  int LastColumn() const;

  // Row height in points: the row's own height, else the sheet's default.
  double RowHeight(int row) const;
  // Sets a row's height in points (0 < points <= 409).
  void SetRowHeight(int row, double points);

  // Makes a cell's font bold; its font face, size, colour, borders, fill,
  // alignment and number format stay as they were.
  void SetBold(int row, int column);
  bool IsBold(int row, int column) const;

  // The zoom of the sheet's window in percent (10..400).
  void SetZoom(int percent);
  int Zoom() const;

  // Column width in characters of the default font (the sheet's default
  // width when the column has none of its own).
  double ColumnWidth(int column) const;
  void SetColumnWidth(int column, double characters);
  // Sets every column that holds values to a width estimated from its widest
  // displayed value (font size and boldness counted, merged cells left out):
  // the file has no fitting of its own, so the characters are measured.
  void AutoFitColumns();

  // Repeats rows first..first+count-1 so that they occur `copies` times in a
  // row (copies >= 1); everything below moves down, together with merged cells,
  // conditional formats, validations, hyperlinks, page breaks and this sheet's
  // defined names (print area...). Merges inside the rows are repeated;
  // conditional formats and validations inside them are stretched over the copies.
  void RepeatRows(int first, int count, int copies);

 private:
  friend class Workbook;
  struct Impl;
  explicit Worksheet(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace revevora
