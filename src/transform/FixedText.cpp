#include "transform/FixedText.hpp"

#include <cmath>

#include "geodesy/DisplayPattern.hpp"

namespace revevora {

bool FastThousandths(long double value, std::uint64_t& thousandths) {
  // Below 1e6 the product misses the exact thousandths by less than 1e-10 of
  // one, and the 18-digit rounding moves them by less than 1e-8; only values
  // within 1e-6 of a tie need the exact decimal rounding.
  if (!(value >= 0 && value < 1e6L)) return false;
  const long double scaled = value * 1000.0L;
  // Below 1e9 the conversion cuts toward zero, which is the floor here, and
  // costs far less than floorl with its rounding-mode switch.
  const long double whole = static_cast<long double>(static_cast<std::uint64_t>(scaled));
  const long double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5L) < 1e-6L) return false;
  thousandths = static_cast<std::uint64_t>(whole) + (fraction > 0.5L ? 1 : 0);
  return true;
}

void AssignFixed3(std::string& out, long double value, char decimalSep) {
  std::uint64_t n = 0;
  if (!FastThousandths(value, n)) {
    out = FormatFixed(value, 3, Separators{decimalSep, '\0'});
    return;
  }
  char buf[32];
  char* end = buf + sizeof buf;
  char* p = end;
  for (int i = 0; i < 3; ++i) {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  }
  *--p = decimalSep;
  do {
    *--p = static_cast<char>('0' + n % 10);
    n /= 10;
  } while (n != 0);
  out.assign(p, end);
}

}  // namespace revevora
