/*
 * Converts between a column's stored Value and the text shown or typed for it, with the rule
 * chosen by FieldType. CellText formats numbers through the display-pattern and general formatters
 * using the separators it is handed. CellValueFromText trims numeric and Boolean input and parses
 * numbers with ParseNumber on the decimal separator alone. Bad input raises Error, with the
 * offending text escaped by ShownText. Trimmed and CutToCharacters are the shared byte-level
 * helpers.
 */
#include "data/CellText.hpp"

#include <cmath>
#include <initializer_list>

#include "common/Error.hpp"
#include "common/Text.hpp"
#include "common/Utf8.hpp"
#include "data/Query.hpp"
#include "geodesy/DisplayPattern.hpp"
#include "pointfiles/NumberText.hpp"

namespace revevora {
std::string Trimmed(const std::string& text) {
  // Every byte from 0x00 to 0x20 counts as blank, whatever the locale. Bytes from 0x80 up are
  // never blank, so a multibyte character at either end stays whole.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  std::size_t b = 0, e = text.size();
  while (b < e && blank(text[b])) ++b;
  while (e > b && blank(text[e - 1])) --e;
  return text.substr(b, e - b);
}

namespace {

bool IsOneOf(const std::string& text, std::initializer_list<std::string_view> words) {
  for (const auto word : words)
    if (SameIgnoringAsciiCase(text, word)) return true;
  return false;
}

}  // namespace

// Characters are counted by lead bytes, and the text is cut at the byte where character maxChars +
// 1 starts. Example: "çay" with maxChars 2 counts ç (two bytes) and a, then cuts at byte 3, giving
// "ça".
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

std::string CellText(FieldType type, std::string_view pattern, const Value& value,
                     const Separators& separators) {
  if (IsNullValue(value)) return {};
  switch (type) {
    case FieldType::Float: {
      const long double v = ValueAsFloat(value);
      return pattern.empty() ? FormatGeneral(v, separators) : FormatPattern(pattern, v, separators);
    }
    case FieldType::Integer:
    case FieldType::AutoInc: {
      const std::int64_t v = ValueAsInteger(value);
      return pattern.empty() ? std::to_string(v)
                             : FormatPattern(pattern, static_cast<long double>(v), separators);
    }
    case FieldType::Boolean:
      // Any non-zero integer shows as "True".
      return ValueAsInteger(value) != 0 ? "True" : "False";
    case FieldType::Text:
    case FieldType::Memo:
      return ValueAsString(value);
  }
  return {};
}

Value CellValueFromText(FieldType type, int size, const std::string& text, char decimalSeparator) {
  if (text.empty()) return Value{};
  switch (type) {
    case FieldType::Text:
      // Text is cut but not trimmed, so blanks typed by the user are kept. A size of 0 keeps the
      // whole text.
      return CutToCharacters(text, size);
    case FieldType::Memo:
      return text;
    case FieldType::Boolean: {
      const std::string t = Trimmed(text);
      // The words are compared ignoring ASCII case only. The ı in "hayır" must match exactly, so
      // "HAYıR" is accepted but "HAYIR" is not.
      if (IsOneOf(t, {"true", "t", "1", "evet"})) return std::int64_t{1};
      if (IsOneOf(t, {"false", "f", "0", "hayır"})) return std::int64_t{0};
      throw Error("'" + ShownText(text) + "' geçerli bir mantıksal değer değil");
    }
    case FieldType::Float: {
      const std::string t = Trimmed(text);
      if (t.empty()) return Value{};
      const auto number = ParseNumber(t, decimalSeparator);
      // The conversion to double comes before the test, so a failed parse and a long double too
      // large for a double (which becomes infinity) both give the same message.
      const double d = number ? static_cast<double>(*number) : 0.0;
      if (!number || !std::isfinite(d))
        throw Error("'" + ShownText(text) + "' geçerli bir sayı değil");
      return d;
    }
    case FieldType::Integer:
    case FieldType::AutoInc: {
      const std::string t = Trimmed(text);
      if (t.empty()) return Value{};
      const auto number = ParseNumber(t, decimalSeparator);
      // The value must be whole and below 9.2e18 in magnitude, just inside the 64-bit range, so
      // the cast below cannot overflow. Example: with ',' as decimal separator, "2,5" parses to
      // 2.5 and is refused. A NaN also fails the magnitude test.
      if (!number || *number != std::trunc(*number) || !(std::fabs(*number) < 9.2e18L))
        throw Error("'" + ShownText(text) + "' geçerli bir tam sayı değil");
      return static_cast<std::int64_t>(*number);
    }
  }
  return Value{};
}

}  // namespace revevora
