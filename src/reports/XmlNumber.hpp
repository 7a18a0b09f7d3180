#pragma once
// Numbers inside the workbook's XML always use a point. The window's process runs
// under the user's C locale (a decimal comma on Turkish systems), so neither printf
// nor strtod (which pugixml's own number conversions use) may touch them.
#include <charconv>
#include <pugixml.hpp>
#include <string>
#include <string_view>

namespace revevora {

inline std::string XmlNumberText(double value) {
  char buffer[40];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

// The number at the start of `text`; 0 when there is none.
inline double XmlNumber(std::string_view text) {
  double value = 0.0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

inline double XmlNumber(pugi::xml_attribute attribute, double fallback = 0.0) {
  return attribute ? XmlNumber(attribute.value()) : fallback;
}

}  // namespace revevora
