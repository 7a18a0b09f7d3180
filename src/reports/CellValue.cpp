#include "reports/CellValue.hpp"

#include <charconv>
#include <cmath>

namespace revevora {

std::string FormatGeneralNumber(double value, char decimal) {
  if (!std::isfinite(value)) return {};
  if (value == 0.0) return "0";  // also turns -0 into 0
  // to_chars rather than printf: the window's process runs under the user's
  // locale, and the separator must be the one asked for.
  char buffer[40];
  auto [end, ec] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 15);
  std::string text(buffer, ec == std::errc() ? end : buffer);
  for (char& c : text) {
    if (c == '.') c = decimal;
  }
  return text;
}

}  // namespace revevora
