#pragma once
// A column value as text and text as a column value, by the column's kind, with
// the program's separators: one rule for grids, files and edits alike.
//
// Numbers are shown with a display pattern ("#######0.0000"); without one, in the
// general form with up to 15 significant digits. A null is "". Text to a value
// parses numbers with the decimal separator only (no thousands separators),
// refuses anything else with a Turkish message (Error), gives null for empty text
// and cuts a Text column to its length in characters, UTF-8 aware.
#include <string>
#include <string_view>

#include "common/Separators.hpp"
#include "data/ColumnDef.hpp"
#include "data/Value.hpp"

namespace revevora {

std::string CellText(FieldType type, std::string_view pattern, const Value& value,
                     const Separators& separators);

// `size` is the length in characters of a Text column (0: no limit).
Value CellValueFromText(FieldType type, int size, const std::string& text, char decimalSeparator);

// `text` without leading and trailing blanks and control characters, as the point
// files count them (the C library's classes would follow the user's locale).
std::string Trimmed(const std::string& text);

// `text` cut after `maxChars` characters (UTF-8 aware); no cut for 0 or less.
std::string CutToCharacters(const std::string& text, int maxChars);

}  // namespace revevora
