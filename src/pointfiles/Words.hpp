#pragma once
// Splitting a point line into words.
//
// The rule in three steps: tabs expand to stops every 8 columns; bytes 0x00 to
// 0x20 are dropped at both ends and every inner run of them becomes one blank;
// words are the pieces between the blanks. Tab expansion only ever adds blanks,
// so the words are exactly the maximal runs of bytes above 0x20, and that is how
// they are computed here. Bytes above 0x7F (UTF-8 sequences) are word bytes.
#include <string>
#include <string_view>
#include <vector>

namespace revevora {

// Number of words of line; 0 for an empty or all-blank line.
int WordCount(std::string_view line);

// The n-th word (1-based); empty when n < 1 or n exceeds the word count.
std::string NthWord(std::string_view line, int n);

// All words of line in order.
std::vector<std::string> SplitWords(std::string_view line);

// The words of line as views into it, without copying: the first `capacity` go to
// `words`; the result is the number of words the line has (which may be more).
std::size_t SplitWordViews(std::string_view line, std::string_view* words, std::size_t capacity);

}  // namespace revevora
