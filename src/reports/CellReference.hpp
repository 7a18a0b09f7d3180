#pragma once
// A1-style cell addresses and the rewriting of references when rows move or a
// sheet is copied. Rows and columns are 1-based; columns run 1..16384 ("A".."XFD"),
// rows 1..1048576, the limits of an Office Open XML worksheet.
#include <string>
#include <string_view>

namespace revevora {

inline constexpr int kMaxRow = 1048576;
inline constexpr int kMaxColumn = 16384;

struct CellAddress {
  int row = 0;
  int column = 0;
  friend bool operator==(const CellAddress&, const CellAddress&) = default;
};

// "A" -> 1, "XFD" -> 16384; 0 for anything else.
int ColumnNumber(std::string_view letters);
// 1 -> "A"; RangeError outside 1..kMaxColumn.
std::string ColumnName(int column);
// (39, 2) -> "B39"; RangeError outside the sheet.
std::string CellName(int row, int column);
// "B39" or "$B$39" (letters in either case) -> {39, 2}; RangeError naming the text otherwise.
CellAddress ParseCellAddress(std::string_view text);

// Rewrites the references in a defined name's formula ("'KART'!$A$7:$I$7",
// "GRID!$6:$7,GRID!$A:$A") that point into sheet `sheet` (compared ignoring
// ASCII case): the sheet is renamed to `newSheet` when that is not empty, and
// every row number >= `fromRow` is moved down by `delta` (>= 0). Other text is
// kept as it is.
std::string RewriteSheetReferences(std::string_view formula, std::string_view sheet,
                                   std::string_view newSheet, int fromRow, int delta);

// The same row move for a worksheet's own lists of ranges without sheet names
// ("A1:C3 E5", "B7:D7"), as merged cells, conditional formats and validations
// hold them.
std::string ShiftRowsInRangeList(std::string_view ranges, int fromRow, int delta);

// A sheet name as a formula writes it: quoted (with ' doubled) unless it is
// plain letters, digits and underscores not starting with a digit.
std::string QuoteSheetName(std::string_view name);

}  // namespace revevora
