/*
 * Checks that splitting a whole line, counting its words and fetching one word by position all
 * agree on the same lines. Runs of spaces, tabs, control bytes and zero bytes separate words. DEL
 * (0x7F) and UTF-8 letters stay inside a word. A word position outside 1..count gives an empty
 * word.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pointfiles/Words.hpp"

namespace revevora {
namespace {

using Words = std::vector<std::string>;

struct SplitCase {
  const char* name;
  std::string line;
  Words words;
};

TEST(Words, SplitsAtRunsOfBlanksAndControls) {
  // The words shared by the first two layouts: blanks around and between words change nothing.
  const Words point = {"P1", "4512345.123", "512345.678", "1234.5"};
  const SplitCase cases[] = {
      {"single spaces", "P1 4512345.123 512345.678 1234.5", point},
      {"tab then three spaces, blanks around", "  P1\t4512345.123   512345.678   1234.5  \t",
       point},
      // A tab after 3 characters expands to 5 blanks, after 8 characters to 8:
      // neither changes the words.
      {"tab after 3 characters", "abc\tdef", {"abc", "def"}},
      {"tab after 8 characters", "abcdefgh\tij", {"abcdefgh", "ij"}},
      {"control bytes count as blanks",
       std::string("a\x01\x1f"
                   "b\x7f"
                   "c",
                   7),
       {"a",
        "b\x7f"
        "c"}},
      {"zero byte inside a line is a blank", std::string("a\0b", 3), {"a", "b"}},
      {"Turkish letters in UTF-8 stay in one word", "ŞİŞLİ-1 ğüı 5", {"ŞİŞLİ-1", "ğüı", "5"}},
      {"only tabs and spaces", " \t \t  ", {}},
      {"empty line", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SplitWords(c.line), c.words);
    // WordCount returns an int, so the vector's size is cast to compare.
    EXPECT_EQ(WordCount(c.line), static_cast<int>(c.words.size()));
    for (std::size_t i = 0; i < c.words.size(); ++i) {
      // Word positions count from 1, so vector index i is word i + 1.
      EXPECT_EQ(NthWord(c.line, static_cast<int>(i) + 1), c.words[i]);
    }
  }
}

// Position 0, negative positions, positions past the count and an empty line all give an empty
// string, not an error.
TEST(Words, NthWordOutsideTheCountIsEmpty) {
  EXPECT_EQ(NthWord("a b c", 4), "");
  EXPECT_EQ(NthWord("a b c", 0), "");
  EXPECT_EQ(NthWord("a b c", -1), "");
  EXPECT_EQ(NthWord("", 1), "");
}

}  // namespace
}  // namespace revevora
