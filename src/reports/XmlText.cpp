/*
 * Converts cell text between its in-memory form and the form the workbook XML carries.
 * UnescapeText turns _xHHHH_ escapes back into UTF-8. XmlSafeText writes malformed UTF-8 bytes as
 * "?", writes characters XML 1.0 refuses as escapes, and escapes the underscore of literal
 * look-alikes. Both use IsEscapeAt to recognise the seven-character pattern.
 */
#include "reports/XmlText.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "common/Utf8.hpp"

namespace revevora {

bool IsEscapeAt(std::string_view text, std::size_t i) {
  // The length check comes first, so every index up to i + 6 stays inside the text.
  return i + 7 <= text.size() && text[i] == '_' && text[i + 1] == 'x' && text[i + 6] == '_' &&
         std::all_of(text.begin() + i + 2, text.begin() + i + 6,
                     [](char h) { return std::isxdigit(static_cast<unsigned char>(h)); });
}

std::string UnescapeText(std::string_view text) {
  // Text without "_x" cannot hold an escape, so it is copied without a scan.
  if (text.find("_x") == std::string_view::npos) return std::string(text);
  std::string out;
  std::size_t i = 0;
  while (i < text.size()) {
    if (IsEscapeAt(text, i)) {
      const unsigned code = std::stoul(std::string(text.substr(i + 2, 4)), nullptr, 16);
      AppendUtf8(out, code);
      i += 7;
      continue;
    }
    out += text[i++];
  }
  return out;
}

std::string XmlSafeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '_' && IsEscapeAt(text, i)) {
      out += "_x005F_";  // a literal that would read back as an escape
      // Only the underscore is consumed here; the rest of the look-alike is copied as plain text
      // on later passes. So "_x0041_" becomes "_x005F_x0041_", which UnescapeText reads back as
      // "_x0041_".
      ++i;
      continue;
    }
    char32_t code = 0;
    const int length = Utf8SequenceAt(text, i, code);
    if (length == 0) {
      out += '?';
      ++i;
      continue;
    }
    if (!IsXmlCharacter(code)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "_x%04X_", static_cast<unsigned>(code));
      out += escape;
    } else {
      out.append(text.substr(i, static_cast<std::size_t>(length)));
    }
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace revevora
