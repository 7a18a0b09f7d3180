/*
 * Gives RowSource its default behaviour: cell text from the column's pattern, a refusal for every
 * edit, and column lookup by name.
 */
#include "sheets/Rows.hpp"

#include "common/Error.hpp"
#include "common/Text.hpp"

namespace revevora {

std::string RowSource::TextAt(int row, int column, bool display) const {
  const ColumnInfo& info = ColumnAt(column);
  // An empty editPattern falls back to pattern. For example, with display false and editPattern
  // "", the cell is formatted with pattern.
  const std::string_view pattern =
      display || *info.editPattern == '\0' ? info.pattern : info.editPattern;
  return CellText(info.type, pattern, ValueAt(row, column), NumberSeparators());
}

void RowSource::SetTextAt(int, int column, const std::string&) {
  throw Error(std::string("'") + ColumnAt(column).name + "' sütunu değiştirilemez");
}

// This is a linear scan in which the first case-insensitive match wins, so with duplicate names
// the lower index is returned.
int RowSource::ColumnIndex(std::string_view name) const {
  for (int c = 0; c < ColumnCount(); ++c)
    if (SameIgnoringAsciiCase(ColumnAt(c).name, name)) return c;
  return -1;
}

}  // namespace revevora
