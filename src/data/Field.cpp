#include "data/Field.hpp"

#include <cmath>
#include <initializer_list>
#include <string_view>

#include "common/Error.hpp"
#include "common/Text.hpp"
#include "common/Utf8.hpp"
#include "data/Query.hpp"
#include "data/Table.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "pointfiles/NumberText.hpp"

namespace revevora {
namespace {

// Blanks and control characters, as the point files count them; the C library's
// classes would follow the user's locale.
std::string Trimmed(const std::string& text) {
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  std::size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

bool IsOneOf(const std::string& text, std::initializer_list<std::string_view> words) {
  for (const auto word : words)
    if (SameIgnoringAsciiCase(text, word)) return true;
  return false;
}

}  // namespace

std::string CutToCharacters(const std::string& text, int maxChars) {
  if (maxChars <= 0) return text;
  int count = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c & 0xC0) != 0x80) {  // a character starts here
      if (count == maxChars) return text.substr(0, i);
      ++count;
    }
  }
  return text;
}

Field::Field(Table& table, ColumnDef column, int index)
    : table_(table), column_(std::move(column)), index_(index) {}

const Value& Field::AsValue() const { return table_.CurrentValue(index_); }
double Field::AsFloat() const {
  const Value& v = AsValue();
  // A text column holds numbers as the user wrote or the program formatted them
  // (m0 of the results table, "0,012" on a Turkish system).
  if (const auto* s = std::get_if<std::string>(&v)) {
    const auto number = ParseNumber(Trimmed(*s), table_.GetSeparators().decimal);
    const double d = number ? static_cast<double>(*number) : 0.0;
    return std::isfinite(d) ? d : 0.0;
  }
  return ValueAsFloat(v);
}
std::int64_t Field::AsInteger() const { return ValueAsInteger(AsValue()); }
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
  std::string text;
  const Separators& sep = table_.GetSeparators();
  if (!IsNullValue(value)) {
    switch (column_.type) {
      case FieldType::Float: {
        const std::string& pattern = displayText || EditFormat.empty() ? DisplayFormat : EditFormat;
        const long double v = ValueAsFloat(value);
        text = pattern.empty() ? FormatGeneral(v, sep) : FormatPattern(pattern, v, sep);
        break;
      }
      case FieldType::Integer:
      case FieldType::AutoInc: {
        const std::string& pattern = displayText || EditFormat.empty() ? DisplayFormat : EditFormat;
        const std::int64_t v = ValueAsInteger(value);
        text = pattern.empty() ? std::to_string(v)
                               : FormatPattern(pattern, static_cast<long double>(v), sep);
        break;
      }
      case FieldType::Boolean:
        text = ValueAsInteger(value) != 0 ? "True" : "False";
        break;
      case FieldType::Text:
      case FieldType::Memo:
        text = ValueAsString(value);
        break;
    }
  }
  if (OnGetText) OnGetText(*this, row, value, text, displayText);
  return text;
}

Value Field::ValueFromText(const std::string& text) const {
  if (text.empty()) return Value{};
  switch (column_.type) {
    case FieldType::Text:
      return CutToCharacters(text, column_.size);
    case FieldType::Memo:
      return text;
    case FieldType::Boolean: {
      const std::string t = Trimmed(text);
      if (IsOneOf(t, {"true", "t", "1", "evet"})) return std::int64_t{1};
      if (IsOneOf(t, {"false", "f", "0", "hayır"})) return std::int64_t{0};
      throw Error("'" + ShownText(text) + "' geçerli bir mantıksal değer değil");
    }
    case FieldType::Float: {
      const std::string t = Trimmed(text);
      if (t.empty()) return Value{};
      const auto number = ParseNumber(t, table_.GetSeparators().decimal);
      const double d = number ? static_cast<double>(*number) : 0.0;
      if (!number || !std::isfinite(d))
        throw Error("'" + ShownText(text) + "' geçerli bir sayı değil");
      return d;
    }
    case FieldType::Integer:
    case FieldType::AutoInc: {
      const std::string t = Trimmed(text);
      if (t.empty()) return Value{};
      const auto number = ParseNumber(t, table_.GetSeparators().decimal);
      if (!number || *number != std::trunc(*number) || !(std::fabs(*number) < 9.2e18L))
        throw Error("'" + ShownText(text) + "' geçerli bir tam sayı değil");
      return static_cast<std::int64_t>(*number);
    }
  }
  return Value{};
}

Value Field::Coerce(Value value) const {
  if (IsNullValue(value)) return value;
  const std::string where = table_.TableName() + "." + column_.name;
  switch (column_.type) {
    case FieldType::Float:
      if (auto s = std::get_if<std::string>(&value)) return ValueFromText(*s);
      if (auto d = std::get_if<double>(&value); d && !std::isfinite(*d))
        throw ArithmeticError("'" + where + "' alanına sonlu olmayan bir sayı yazılamaz");
      return ValueAsFloat(value);
    case FieldType::Integer:
    case FieldType::AutoInc:
      if (auto s = std::get_if<std::string>(&value)) return ValueFromText(*s);
      if (auto d = std::get_if<double>(&value); d && !(std::fabs(*d) < 9.2e18))
        throw RangeError("'" + where + "' alanına yazılacak sayı tam sayı sınırlarının dışında");
      return ValueAsInteger(value);
    case FieldType::Boolean:
      if (auto s = std::get_if<std::string>(&value)) return ValueFromText(*s);
      return std::int64_t{ValueAsFloat(value) != 0.0 ? 1 : 0};
    case FieldType::Text:
    case FieldType::Memo: {
      std::string s = std::holds_alternative<std::string>(value)
                          ? std::get<std::string>(std::move(value))
                          : TextOf(table_.RecNo(), value, false);
      return column_.type == FieldType::Text ? CutToCharacters(s, column_.size) : s;
    }
  }
  return value;
}

}  // namespace revevora
