/*
 * Decodes and checks UTF-8 by Unicode's well-formed rules. Utf8SequenceAt reads one sequence and
 * refuses overlong forms, surrogates, values above U+10FFFF and cut-short sequences. IsValidUtf8
 * and ShownText both walk a text by the lengths it returns: the first stops at the first refusal,
 * the second escapes the refused byte and goes on from the next one. CodePointCount only counts
 * lead bytes and does not check.
 */
#include "common/Utf8.hpp"

#include <cstdio>

namespace revevora {

int Utf8SequenceAt(std::string_view text, std::size_t i, char32_t& code) {
  const unsigned char c = static_cast<unsigned char>(text[i]);
  // The lead byte fixes the length: 0xxxxxxx gives 1, 110xxxxx gives 2, 1110xxxx gives 3, 11110xxx
  // gives 4. A continuation byte or anything from 0xF8 up gives 0.
  const int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  // The mask keeps the payload bits of the lead byte. For length 2, 0x7F >> 2 = 0x1F keeps five
  // bits; for length 4, 0x07 keeps three.
  code = length == 1 ? c : c & (0x7F >> length);
  for (int k = 1; k < length; ++k) {
    const unsigned char next = static_cast<unsigned char>(text[i + k]);
    if ((next & 0xC0) != 0x80) return 0;
    code = (code << 6) | (next & 0x3F);
  }
  // The least code point each length may carry: below it the form is overlong.
  constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  // Example: C0 80 decodes to 0, which is below kLeast[2] = 0x80, so the overlong form is refused.
  if (code < kLeast[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

bool IsValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {  // most of a point file
      ++i;
      continue;
    }
    char32_t code = 0;
    const int length = Utf8SequenceAt(text, i, code);
    if (length == 0) return false;
    i += static_cast<std::size_t>(length);
  }
  return true;
}

std::size_t CodePointCount(std::string_view text) {
  std::size_t n = 0;
  for (const char c : text) {
    // Counts every byte that is not 10xxxxxx. On malformed text the result is a count of such
    // bytes, not of characters.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

std::string ShownText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  const auto escape = [&out](unsigned value) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "\\x%02x", value & 0xFFu);
    out += hex;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    char32_t code = 0;
    const int length = Utf8SequenceAt(text, i, code);
    if (length == 0) {
      // Only the one offending byte is escaped. The walk then resynchronises at the next byte, so
      // one bad lead byte does not swallow the bytes after it.
      escape(static_cast<unsigned char>(text[i]));
      ++i;
      continue;
    }
    // Escaping goes by code point, not by byte. The two-byte C1 character U+0085 (C2 85) therefore
    // becomes the single "\x85".
    if (code < 0x20 || (code >= 0x7F && code <= 0x9F)) {
      escape(static_cast<unsigned>(code));
    } else {
      out.append(text.substr(i, static_cast<std::size_t>(length)));
    }
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace revevora
