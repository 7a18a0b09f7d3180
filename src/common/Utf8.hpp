#pragma once
// UTF-8, the program's text inside: the one check of well-formed sequences (for
// deciding a file's encoding and for what a workbook's XML may carry), the count
// of characters, and the encoding of a code point.
//
// Well-formed means as Unicode defines it: no overlong forms, no encoded
// surrogates (U+D800 to U+DFFF), nothing above U+10FFFF, no sequence cut short.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace revevora {

// The length (1 to 4) of the well-formed sequence that starts at text[i], with its
// code point in `code`; 0 when the bytes there are not one (`code` then holds
// nothing of use). `i` must be less than text.size().
int Utf8SequenceAt(std::string_view text, std::size_t i, char32_t& code);

// True when all of `text` is well-formed UTF-8.
bool IsValidUtf8(std::string_view text);

// The number of characters of well-formed UTF-8 text (bytes that start a
// sequence).
std::size_t CodePointCount(std::string_view text);

// Whether XML 1.0 can carry the code point in a document: tab, line feed, carriage
// return and everything from U+0020 on but surrogates, U+FFFE and U+FFFF.
constexpr bool IsXmlCharacter(char32_t code) {
  if (code < 0x20) return code == '\t' || code == '\n' || code == '\r';
  return !(code >= 0xD800 && code <= 0xDFFF) && code != 0xFFFE && code != 0xFFFF &&
         code <= 0x10FFFF;
}

// Text from outside (a refused line, a word of a file) as a message may show it
// on a terminal: control characters (C0, DEL and C1, which a terminal may obey as
// commands) and bytes that are not well-formed UTF-8 are written as "\xHH"; the
// rest is kept as it is.
std::string ShownText(std::string_view text);

// Appends one code point of the Basic Multilingual Plane as UTF-8.
inline void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace revevora
