#include "transform/FixedText.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace revevora {

std::string FixedText(long double value, int decimals, char decimalSep) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (decimals < 0) decimals = 0;
  if (decimals > 30) decimals = 30;

  // 18 significant digits: d.ddddddddddddddddde±x
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(value));
  std::string digits;
  digits.reserve(18);
  const char* p = buf;
  for (; *p != 'e'; ++p) {
    if (*p != '.') digits += *p;
  }
  int exponent = std::atoi(p + 1);  // value = d.ddd × 10^exponent

  // Digits kept: the integer digits (exponent + 1) and the decimals.
  const int keep = exponent + 1 + decimals;
  if (keep < 0) {
    digits.clear();
  } else if (keep < static_cast<int>(digits.size())) {
    const bool up = digits[keep] >= '5';
    digits.resize(keep);
    if (up) {
      int i = keep - 1;
      while (i >= 0 && digits[i] == '9') digits[i--] = '0';
      if (i >= 0) {
        ++digits[i];
      } else {
        digits.insert(digits.begin(), '1');
        ++exponent;
      }
    }
  }
  // Place the digits: integer part has exponent + 1 digits (at least "0").
  const int intDigits = exponent + 1;
  std::string intPart, fracPart;
  for (int i = 0; i < intDigits; ++i) {
    intPart += i < static_cast<int>(digits.size()) ? digits[i] : '0';
  }
  if (intPart.empty()) intPart = "0";
  for (int i = 0; i < decimals; ++i) {
    const int pos = intDigits + i;
    fracPart += (pos >= 0 && pos < static_cast<int>(digits.size())) ? digits[pos] : '0';
  }
  const bool zero = intPart.find_first_not_of('0') == std::string::npos &&
                    fracPart.find_first_not_of('0') == std::string::npos;
  std::string text;
  if (value < 0 && !zero) text += '-';
  text += intPart;
  if (decimals > 0) {
    text += decimalSep;
    text += fracPart;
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
