#include "pointfiles/NumberText.hpp"

#include <array>
#include <charconv>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <string>

namespace revevora {

namespace {

constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Checks the grammar in one pass: from_chars alone would accept "inf" and "nan"
// and would stop silently at the first byte it does not understand.
bool IsNumberForm(std::string_view w, char sep) {
  std::size_t i = 0;
  const std::size_t n = w.size();
  if (i < n && (w[i] == '+' || w[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < n && IsDigit(w[i])) ++i, ++digits;
  if (i < n && w[i] == sep) {
    ++i;
    while (i < n && IsDigit(w[i])) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < n && (w[i] == 'e' || w[i] == 'E')) {
    ++i;
    if (i < n && (w[i] == '+' || w[i] == '-')) ++i;
    std::size_t expDigits = 0;
    while (i < n && IsDigit(w[i])) ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  return i == n;
}

// `last` points at a writable byte past the number (the conversion on Windows
// needs the text ended by a NUL).
std::optional<long double> Convert(char* first, char* last) {
#ifdef __MINGW32__
  // mingw's from_chars for long double rounds through double, losing the last
  // three or four digits of the 64-bit significand; mingw's own strtold (gdtoa) is
  // correctly rounded. It reads the C library's decimal point, which the program
  // never changes from '.'; it is put in all the same.
  *last = '\0';
  if (const char point = *std::localeconv()->decimal_point; point != '.') {
    for (char* p = first; p != last; ++p)
      if (*p == '.') *p = point;
  }
  char* end = nullptr;
  errno = 0;
  const long double value = __mingw_strtold(first, &end);
  if (errno == ERANGE || end != last || !std::isfinite(value)) return std::nullopt;
#else
  long double value = 0;
  const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
  if (ec != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
#endif
  // Every number read ends in a double column: one beyond it would be stored as
  // infinity, one below its smallest value as 0, and neither is what was written.
  const double stored = static_cast<double>(value);
  if (!std::isfinite(stored) || (stored == 0.0 && value != 0.0L)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<long double> ParseNumber(std::string_view word, char decimalSeparator) {
  if (!IsNumberForm(word, decimalSeparator)) return std::nullopt;
  // from_chars takes no leading plus and only '.' as the separator: it reads a
  // copy with the separator turned into '.'.
  if (word.front() == '+') word.remove_prefix(1);
  std::array<char, 65> buffer;
  if (word.size() < buffer.size()) {
    char* out = buffer.data();
    for (const char c : word) *out++ = (c == decimalSeparator) ? '.' : c;
    return Convert(buffer.data(), out);
  }
  std::string copy(word);  // its terminating NUL is writable too
  for (char& c : copy) {
    if (c == decimalSeparator) c = '.';
  }
  return Convert(copy.data(), copy.data() + copy.size());
}

}  // namespace revevora
