// Cell text on its way into the sheet's XML and back.
#include <gtest/gtest.h>

#include <string>

#include "reports/XmlText.hpp"

namespace revevora {
namespace {

// Checks the round trip of cell text. XmlSafeText writes control characters as _xHHHH_ escapes and
// escapes the underscore of text already shaped like one. It puts one "?" for each byte of broken
// UTF-8. UnescapeText must return the original text.
TEST(XmlText, UnsafeCharactersAreEscapedOrReplacedAndReadBack) {
  struct Case {
    std::string text;
    std::string xml;
    std::string readBack;
  };
  // readBack differs from text only for broken UTF-8, because its "?" replacements cannot be
  // undone.
  const Case cases[] = {
      {"  Çığ Öşü\t\r\n", "  Çığ Öşü\t\r\n", "  Çığ Öşü\t\r\n"},
      {"a\x01z", "a_x0001_z", "a\x01z"},
      {std::string("a\0z", 3), "a_x0000_z", std::string("a\0z", 3)},
      {"a\x1F", "a_x001F_", "a\x1F"},
      {"_x0041_ aynen", "_x005F_x0041_ aynen", "_x0041_ aynen"},
      {"_x41_ _xZZZZ_", "_x41_ _xZZZZ_", "_x41_ _xZZZZ_"},  // not escapes
      {"a\xEF\xBF\xBF", "a_xFFFF_", "a\xEF\xBF\xBF"},
      {"a\xEF\xBF\xBE", "a_xFFFE_", "a\xEF\xBF\xBE"},
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
      // Broken UTF-8: one "?" a byte.
      {"a\xED\xA0\x80"
       "b",
       "a???b", "a???b"},
      {"a\xC0\x80"
       "b",
       "a??b", "a??b"},
      {"a\xF4\x90\x80\x80"
       "b",
       "a????b", "a????b"},
      {"a\xC3", "a?", "a?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xml);
    EXPECT_EQ(XmlSafeText(c.text), c.xml);
    EXPECT_EQ(UnescapeText(c.xml), c.readBack);
  }
  // A match needs a whole _x, four hex digits and the closing underscore, starting at the given
  // index; lowercase hex counts.
  EXPECT_TRUE(IsEscapeAt("ab_x00e9_", 2));
  EXPECT_FALSE(IsEscapeAt("ab_x00e9", 2));
  EXPECT_FALSE(IsEscapeAt("ab_x00e9_", 1));
}

}  // namespace
}  // namespace revevora
