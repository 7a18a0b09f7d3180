#pragma once
// The value of one workbook cell or one report field: empty, a number or a text.
// Texts are UTF-8. Numbers are 64-bit floats, as workbooks store them.
#include <string>
#include <string_view>
#include <variant>

namespace revevora {

using CellValue = std::variant<std::monostate, double, std::string>;

inline bool IsEmpty(const CellValue& v) { return std::holds_alternative<std::monostate>(v); }
inline bool IsNumber(const CellValue& v) { return std::holds_alternative<double>(v); }
inline bool IsText(const CellValue& v) { return std::holds_alternative<std::string>(v); }

// The number held, or 0 for anything else.
inline double AsNumber(const CellValue& v) {
  const double* d = std::get_if<double>(&v);
  return d ? *d : 0.0;
}

// The text held, or "" for anything else (numbers are not converted here: that
// needs a format, see FormatGeneralNumber).
inline std::string_view AsText(const CellValue& v) {
  const std::string* s = std::get_if<std::string>(&v);
  return s ? std::string_view(*s) : std::string_view();
}

// A number as a spreadsheet's "General" format shows it: up to 15 significant
// digits, no exponent for ordinary magnitudes, no trailing zeros, `decimal` as
// the decimal separator. Not finite values give "".
std::string FormatGeneralNumber(double value, char decimal = '.');

}  // namespace revevora
