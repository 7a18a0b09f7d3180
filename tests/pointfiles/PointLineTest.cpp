// Word splitting and number conversion together, as every point reader uses them:
// the same lines written with a decimal point and with a decimal comma, read on a
// system of each kind.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pointfiles/NumberText.hpp"
#include "pointfiles/Words.hpp"

namespace revevora {
namespace {

struct Point {
  std::string no;
  std::vector<long double> xyz;
};

// A line of four words whose last three are numbers; nothing when a reader would
// drop the line.
std::optional<Point> ReadPointLine(std::string_view line, char decimal) {
  if (WordCount(line) != 4) return std::nullopt;
  Point p{NthWord(line, 1), {}};
  for (int n = 2; n <= 4; ++n) {
    const auto value = ParseNumber(NthWord(line, n), decimal);
    if (!value) return std::nullopt;
    p.xyz.push_back(*value);
  }
  return p;
}

std::string WithSeparator(std::string text, char sep) {
  for (char& c : text)
    if (c == '.') c = sep;
  return text;
}

TEST(PointLine, SplitsAndConvertsInBothSeparators) {
  // Written with '.'; each is also written with ','.
  const std::pair<const char*, const char*> layouts[] = {
      {"single spaces", "P1 4512345.123 512345.678 -1234.5e0"},
      {"tab after the number, three spaces, blanks around",
       "  P1\t4512345.123   512345.678   -1234.5e0 \t "},
      {"tab after 3 characters (5 blanks)", "P1A\t4512345.123 512345.678 -1234.5e0"},
      {"tab after 8 characters (8 blanks)", "P1ABCDEF\t4512345.123 512345.678 -1234.5e0"},
      {"Turkish letters in the number", "ŞİŞLİ-ğ 4512345.123 512345.678 -1234.5e0"},
  };
  const std::vector<long double> xyz = {4512345.123L, 512345.678L, -1234.5L};
  for (const auto& [what, line] : layouts) {
    for (const char written : {'.', ','}) {
      for (const char system : {'.', ','}) {
        const std::string text = WithSeparator(line, written);
        SCOPED_TRACE(std::string(what) + ", written '" + written + "', system '" + system + "'");
        const auto point = ReadPointLine(text, system);
        if (written != system) {
          EXPECT_FALSE(point) << "the other separator must drop the line";
          continue;
        }
        ASSERT_TRUE(point);
        EXPECT_EQ(point->no, NthWord(line, 1));
        EXPECT_EQ(point->xyz, xyz);
      }
    }
  }
}

TEST(PointLine, LinesThatAreDroppedInBothSeparators) {
  const char* lines[] = {
      " \t \t  ",                                 // only blanks: no words
      "",                                         // empty
      "P1 4512345.123 512345.678",                // three words
      "P1 4512345.123 512345.678 1234.5 2005.0",  // five words
      "P1 4.512.345,123 512345.678 1234.5",       // thousands separators
      "P1 4512345.123m 512345.678 1234.5",        // text after a number
      "P1 nan 512345.678 1234.5",                 // not a number
  };
  for (const char* line : lines) {
    for (const char sep : {'.', ','}) {
      SCOPED_TRACE(std::string(line) + " with '" + sep + "'");
      EXPECT_FALSE(ReadPointLine(WithSeparator(line, sep), sep));
    }
  }
}

}  // namespace
}  // namespace revevora
