/*
 * Reads and writes one column of a Table through the table's current row: reads take
 * Table::CurrentValue, and writes pass through Coerce and then Table::AssignField, which owns the
 * row and the edit state. Conversions between values and text use CellText with the table's
 * separators. OnGetText can replace any text that TextOf produces, including the text that Coerce
 * stores in text columns.
 */
#include "data/Field.hpp"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "common/Error.hpp"
#include "common/Text.hpp"
#include "data/CellText.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "pointfiles/NumberText.hpp"

namespace revevora {
Field::Field(Table& table, ColumnDef column, int index)
    : table_(table), column_(std::move(column)), index_(index) {}

const Value& Field::AsValue() const { return table_.CurrentValue(index_); }
double Field::AsFloat() const {
  const Value& v = AsValue();
  // A text column holds numbers as the user wrote or the program formatted them
  // (m0 of the results table, "0,012" on a Turkish system).
  if (const auto* s = std::get_if<std::string>(&v)) {
    // Surrounding blanks are trimmed first. A text that does not parse, or that parses to a value
    // that is not finite, reads as 0 rather than throwing.
    const auto number = ParseNumber(Trimmed(*s), table_.GetSeparators().decimal);
    const double d = number ? static_cast<double>(*number) : 0.0;
    return std::isfinite(d) ? d : 0.0;
  }
  return ValueAsFloat(v);
}
std::int64_t Field::AsInteger() const { return ValueAsInteger(AsValue()); }
// A double goes through FormatGeneral with the table's separators, not through ValueAsString,
// which always writes a point. A non-null Boolean reads as "True" or "False"; a null one reads as
// "".
std::string Field::AsString() const {
  const Value& v = AsValue();
  if (std::holds_alternative<double>(v))
    return FormatGeneral(std::get<double>(v), table_.GetSeparators());
  if (column_.type == FieldType::Boolean && !IsNullValue(v))
    return ValueAsInteger(v) != 0 ? "True" : "False";
  return ValueAsString(v);
}
bool Field::AsBoolean() const { return ValueAsInteger(AsValue()) != 0; }

void Field::SetValue(Value value) { table_.AssignField(*this, Coerce(std::move(value))); }

std::string Field::Text() const { return TextOf(table_.RecNo(), AsValue(), false); }
std::string Field::DisplayText() const { return TextOf(table_.RecNo(), AsValue(), true); }
void Field::SetText(const std::string& text) { table_.AssignField(*this, ValueFromText(text)); }

std::string Field::TextOf(int row, const Value& value, bool displayText) const {
  // Display text, or an empty EditFormat, selects DisplayFormat. If both formats are empty,
  // CellText receives an empty pattern.
  const std::string& pattern = displayText || EditFormat.empty() ? DisplayFormat : EditFormat;
  std::string text = CellText(column_.type, pattern, value, table_.GetSeparators());
  // The handler runs after the default conversion, so it sees the formatted text and may overwrite
  // it.
  if (OnGetText) OnGetText(*this, row, value, text, displayText);
  return text;
}

Value Field::ValueFromText(const std::string& text) const {
  return CellValueFromText(column_.type, column_.size, text, table_.GetSeparators().decimal);
}

Value Field::Coerce(Value value) const {
  // A null passes through unchanged for every column type.
  if (IsNullValue(value)) return value;
  const std::string where = table_.TableName() + "." + column_.name;
  switch (column_.type) {
    case FieldType::Float:
      // A string is parsed by the same rules as SetText, so a refused text throws here too.
      if (auto s = std::get_if<std::string>(&value)) return ValueFromText(*s);
      if (auto d = std::get_if<double>(&value); d && !std::isfinite(*d))
        throw ArithmeticError("'" + where + "' alanına sonlu olmayan bir sayı yazılamaz");
      return ValueAsFloat(value);
    case FieldType::Integer:
    case FieldType::AutoInc:
      if (auto s = std::get_if<std::string>(&value)) return ValueFromText(*s);
      // 9.2e18 stays just under the int64 limit (about 9.223e18), so llround cannot overflow. NaN
      // also fails the test, because every comparison with it is false. For example, 1e19 throws.
      if (auto d = std::get_if<double>(&value); d && !(std::fabs(*d) < 9.2e18))
        throw RangeError("'" + where + "' alanına yazılacak sayı tam sayı sınırlarının dışında");
      return ValueAsInteger(value);
    case FieldType::Boolean:
      if (auto s = std::get_if<std::string>(&value)) return ValueFromText(*s);
      // Any nonzero number stores 1, so 0.5 becomes 1 and -3 becomes 1.
      return std::int64_t{ValueAsFloat(value) != 0.0 ? 1 : 0};
    case FieldType::Text:
    case FieldType::Memo: {
      // A value that is not a string is written out as edit text, so EditFormat and OnGetText
      // shape what a text column stores. A Text column is then cut to its size; a Memo is not.
      std::string s = std::holds_alternative<std::string>(value)
                          ? std::get<std::string>(std::move(value))
                          : TextOf(table_.RecNo(), value, false);
      return column_.type == FieldType::Text ? CutToCharacters(s, column_.size) : s;
    }
  }
  return value;
}

}  // namespace revevora
