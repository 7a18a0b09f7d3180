/*
 * Splits a line into words, which are the maximal runs of bytes above 0x20. One scanning template,
 * ForEachWord, serves every public function, each with its own callback: it counts the words,
 * picks one, fills a caller's array, or copies them all.
 */
#include "pointfiles/Words.hpp"

namespace revevora {

namespace {

// Every byte up to 0x20, control characters included, separates words; bytes 0x80 and above belong
// to words.
constexpr bool IsBlank(char c) { return static_cast<unsigned char>(c) <= 0x20; }

// Calls f(word) for every word of line in order; stops early when f returns false.
template <typename F>
void ForEachWord(std::string_view line, F&& f) {
  std::size_t i = 0;
  const std::size_t n = line.size();
  while (i < n) {
    while (i < n && IsBlank(line[i])) ++i;
    if (i == n) break;
    const std::size_t start = i;
    while (i < n && !IsBlank(line[i])) ++i;
    if (!f(line.substr(start, i - start))) return;
  }
}

}  // namespace

int WordCount(std::string_view line) {
  int count = 0;
  ForEachWord(line, [&](std::string_view) {
    ++count;
    return true;
  });
  return count;
}

std::string NthWord(std::string_view line, int n) {
  std::string result;
  if (n < 1) return result;
  int index = 0;
  ForEachWord(line, [&](std::string_view word) {
    // The scan stops at the n-th word; when the line has fewer words, result stays empty.
    if (++index < n) return true;
    result.assign(word);
    return false;
  });
  return result;
}

std::size_t SplitWordViews(std::string_view line, std::string_view* words, std::size_t capacity) {
  std::size_t count = 0;
  ForEachWord(line, [&](std::string_view word) {
    // Words beyond capacity are still counted, so a result above capacity shows the array was too
    // small. For "1 2 3" with capacity 2, "1" and "2" are stored and 3 is returned.
    if (count < capacity) words[count] = word;
    ++count;
    return true;
  });
  return count;
}

std::vector<std::string> SplitWords(std::string_view line) {
  std::vector<std::string> words;
  ForEachWord(line, [&](std::string_view word) {
    words.emplace_back(word);
    return true;
  });
  return words;
}

}  // namespace revevora
