// The program's one UTF-8 check (common/Utf8): it decides whether a point or SQL
// file is UTF-8 or the Windows code page, and what a workbook's XML may carry.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "common/Utf8.hpp"

namespace revevora {
namespace {

// An encoder written from the table of the standard, independent of the decoder
// under test; it also encodes surrogates, which the decoder must refuse.
std::string Encode(char32_t code) {
  std::string out;
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
  return out;
}

TEST(Utf8, EveryCodePointDecodesToItselfAndNoSurrogate) {
  int refused = 0;
  for (char32_t code = 0; code <= 0x10FFFF; ++code) {
    const std::string bytes = Encode(code);
    char32_t decoded = 0;
    const int length = Utf8SequenceAt(bytes, 0, decoded);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (surrogate != (length == 0) ||
        (!surrogate && (length != int(bytes.size()) || decoded != code)) ||
        IsValidUtf8(bytes) == surrogate) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<unsigned>(code);
      if (++refused > 10) return;
    }
  }
  // The encoding the program writes itself (the Windows code page's letters).
  for (const char32_t code : {0x41u, 0x15Fu, 0x20ACu, 0xFFFFu}) {
    std::string out;
    AppendUtf8(out, code);
    EXPECT_EQ(out, Encode(code));
  }
}

TEST(Utf8, RefusesMalformedSequences) {
  const char* malformed[] = {
      "\xC0\xAF",          // overlong '/'
      "\xC1\xBF",          // overlong
      "\xE0\x80\xAF",      // overlong
      "\xF0\x8F\xBF\xBF",  // overlong
      "\xED\xA0\x80",      // surrogate
      "\xF4\x90\x80\x80",  // above U+10FFFF
      "\xF5\x80\x80\x80",  // no such lead byte
      "\xFF",              //
      "\x80",              // a continuation byte alone
      "\xC3",              // cut short
      "\xF0\x9F\x98",      // cut short
      "\xC3\x28",          // bad continuation
  };
  for (const char* bytes : malformed) {
    SCOPED_TRACE(bytes);
    EXPECT_FALSE(IsValidUtf8(bytes));
    EXPECT_FALSE(IsValidUtf8(std::string("abc") + bytes + "def")) << "also inside a text";
    char32_t code = 0;
    EXPECT_EQ(Utf8SequenceAt(bytes, 0, code), 0);
  }
  EXPECT_TRUE(IsValidUtf8("a\xC3\xA7\xE2\x82\xAC\xF0\x9F\x98\x80"));
  EXPECT_TRUE(IsValidUtf8(""));
  EXPECT_TRUE(IsValidUtf8(std::string("a\0b", 3))) << "zero bytes are ASCII";
}

TEST(Utf8, CountsCharactersNotBytes) {
  EXPECT_EQ(CodePointCount(""), 0u);
  EXPECT_EQ(CodePointCount("Çığ Öşü"), 7u);
  EXPECT_EQ(CodePointCount("a\xE2\x82\xAC\xF0\x9F\x98\x80"), 3u);
}

// What reaches a terminal in a message: no control character is obeyed, every
// letter stays.
TEST(Utf8, ShownTextEscapesControlCharactersAndBrokenBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"a\x1b[2Jb\x07", "a\\x1b[2Jb\\x07"},  // ESC and BEL
      {"\t\r\n", "\\x09\\x0d\\x0a"},
      {"x\x7fy", "x\\x7fy"},                                               // DEL
      {"\xC2\x9B[31m", "\\x9b[31m"},                                       // the C1 CSI
      {"\xFF\xC3", "\\xff\\xc3"},                                          // not UTF-8
      {"Çığ Öşü \xE2\x82\xAC \xC2\xA0", "Çığ Öşü \xE2\x82\xAC \xC2\xA0"},  // letters, €, NBSP
  };
  for (const auto& [text, shown] : cases) EXPECT_EQ(ShownText(text), shown) << shown;
}

}  // namespace
}  // namespace revevora
