// What a reader says when not one line of a file gives a point.
#include <gtest/gtest.h>

#include "pointfiles/RefusedLines.hpp"

#include <string>
#include <vector>

namespace revevora {
namespace {

TEST(ShownLineTest, ControlBytesAreEscapedAndLongLinesCutAtACharacter) {
  const struct {
    const char* line;
    std::size_t max;
    const char* shown;
  } cases[] = {
      {"P1\t1\r2", 80, "P1\\t1\\r2"},
      {"a\x01" "b\x7F" "c\x1B", 80, "a\\x01b\\x7Fc\\x1B"},
      {"ğşıİ öç", 80, "ğşıİ öç"},
      {"ğşıİ öç", 3, "ğşı…"},  // cut between characters, never inside one
      {"abc", 3, "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(ShownLine(c.line, c.max), c.shown) << c.line;
}

TEST(RefusedLinesTest, NamesTheFirstLineWithWordsAndHintsAtTheOtherSeparator) {
  RefusedLines comma(',');
  comma.Refuse(0, "   ");  // blank lines are not worth naming
  comma.Refuse(1, "No X Y Z");
  comma.Refuse(2, "P1 4121948.5 2652187.9 4069023.8");
  const std::string message = comma.Message();
  EXPECT_EQ(message.rfind(kNoPointLineMessage, 0), 0u);
  EXPECT_NE(message.find("(2. satır): \"No X Y Z\""), std::string::npos);
  EXPECT_NE(message.find("ondalık ayracı olarak \".\""), std::string::npos);

  // Words that no separator reads give no hint.
  RefusedLines point('.');
  point.Refuse(4, "P1 12a 3 4");
  EXPECT_EQ(point.Message().find("ayracı olarak"), std::string::npos);
}

TEST(RefusedLinesTest, TheScanStopsAtTheFirstLineThatReads) {
  const std::vector<std::string> lines = {"header", "P1 1 2 3", "never looked at"};
  int asked = 0;
  const auto reads = [&](const std::string& line) {
    ++asked;
    return line.starts_with("P");
  };
  EXPECT_NO_THROW(RequireAPointLine(lines, '.', reads));
  EXPECT_EQ(asked, 2);
  try {
    RequireAPointLine({"header", "", "note"}, '.', reads);
    ADD_FAILURE() << "no line reads";
  } catch (const NoPointLineError& e) {
    EXPECT_NE(std::string(e.what()).find("(1. satır): \"header\""), std::string::npos);
  }
  EXPECT_THROW(RequireAPointLine({}, '.', reads), NoPointLineError);
}

}  // namespace
}  // namespace revevora
