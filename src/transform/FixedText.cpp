#include "transform/FixedText.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace revevora {

std::string FixedText(long double value, int decimals, char decimalSep) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (decimals < 0) decimals = 0;
  if (decimals > 30) decimals = 30;

  // 18 significant digits: d.ddddddddddddddddde±x. They go to digits[1..18];
  // digits[0] takes a carry out of the first digit.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(value));
  char digitBuf[20] = {'0'};
  int count = 1;
  const char* p = buf;
  for (; *p != 'e' && count < 19; ++p) {
    if (*p != '.') digitBuf[count++] = *p;
  }
  while (*p != 'e') ++p;
  int exponent = std::atoi(p + 1);  // value = d.ddd × 10^exponent
  const char* digits = digitBuf + 1;
  int length = count - 1;

  // Digits kept: the integer digits (exponent + 1) and the decimals.
  const int keep = exponent + 1 + decimals;
  if (keep < 0) {
    length = 0;
  } else if (keep < length) {
    const bool up = digits[keep] >= '5';
    length = keep;
    if (up) {
      int i = keep - 1;
      while (i >= 0 && digitBuf[1 + i] == '9') digitBuf[1 + i--] = '0';
      if (i >= 0) {
        ++digitBuf[1 + i];
      } else {
        digitBuf[0] = '1';  // 9.99 → 10.0: one more leading digit
        digits = digitBuf;
        ++length;
        ++exponent;
      }
    }
  }
  // Place the digits: the integer part has exponent + 1 digits (at least "0").
  const int intDigits = exponent + 1;
  const auto digitAt = [&](int pos) { return pos >= 0 && pos < length ? digits[pos] : '0'; };
  bool zero = true;
  for (int pos = 0; pos < intDigits + decimals; ++pos) zero = zero && digitAt(pos) == '0';
  std::string text;
  text.reserve(static_cast<std::size_t>(std::max(intDigits, 1) + decimals + 2));
  if (value < 0 && !zero) text.push_back('-');
  if (intDigits <= 0) text.push_back('0');
  for (int pos = 0; pos < intDigits; ++pos) text.push_back(digitAt(pos));
  if (decimals > 0) {
    text.push_back(decimalSep);
    for (int i = 0; i < decimals; ++i) text.push_back(digitAt(intDigits + i));
  }
  return text;
}

bool FastThousandths(long double value, std::uint64_t& thousandths) {
  // Below 1e6 the product misses the exact thousandths by less than 1e-10 of
  // one, and the 18-digit rounding moves them by less than 1e-8; only values
  // within 1e-6 of a tie need the exact decimal rounding.
  if (!(value >= 0 && value < 1e6L)) return false;
  const long double scaled = value * 1000.0L;
  const long double whole = std::floor(scaled);
  const long double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5L) < 1e-6L) return false;
  thousandths = static_cast<std::uint64_t>(whole) + (fraction > 0.5L ? 1 : 0);
  return true;
}

void AssignFixed3(std::string& out, long double value, char decimalSep) {
  std::uint64_t n = 0;
  if (!FastThousandths(value, n)) {
    out = FixedText(value, 3, decimalSep);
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
