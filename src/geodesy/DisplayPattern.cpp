#include "geodesy/DisplayPattern.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>
#include <vector>

#include "common/Error.hpp"

namespace revevora {
namespace {

// The significant decimal digits the 80-bit extended type carries; formatting
// first takes the value to this many digits and then rounds that digit string,
// so the text never shows binary noise beyond what the type holds.
constexpr int kCarriedDigits = 18;

// A non-negative decimal number: value = 0 when digits is empty, else
// d0.d1d2… × 10^exponent with d0 ≠ 0 and no trailing zeros in digits.
struct DecimalDigits {
  std::string digits;
  int exponent = 0;
};

void StripTrailingZeros(DecimalDigits& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
  if (d.digits.empty()) d.exponent = 0;
}

DecimalDigits ToDecimalDigits(long double magnitude) {
  DecimalDigits d;
  if (magnitude == 0.0L) return d;
  char buffer[64];
  // to_chars knows no locale: the point is always '.', whatever setlocale says.
  // Both conversions round the exact binary value to the same number of digits,
  // so a value that is a double (every value a table keeps) takes the double's
  // conversion, several times faster than the extended type's.
  const double asDouble = static_cast<double>(magnitude);
  const auto result =
      static_cast<long double>(asDouble) == magnitude
          ? std::to_chars(buffer, buffer + sizeof buffer, asDouble, std::chars_format::scientific,
                          kCarriedDigits - 1)
          : std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                          std::chars_format::scientific, kCarriedDigits - 1);
  const char* p = buffer;
  for (; p != result.ptr && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9') d.digits.push_back(*p);
  }
  if (p != result.ptr) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, d.exponent);
  StripTrailingZeros(d);
  return d;
}

// Keeps the first `keep` significant digits, rounding half away from zero on the
// digit string (the decimal value, not its binary neighbour, decides).
void RoundHalfAwayFromZero(DecimalDigits& d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits.clear();
    d.exponent = 0;
    return;
  }
  const bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(d.digits.begin(), '1');
      ++d.exponent;
    }
  }
  StripTrailingZeros(d);
}

// Rounds to `decimals` places after the decimal point.
void RoundToDecimals(DecimalDigits& d, int decimals) {
  if (d.digits.empty()) return;
  RoundHalfAwayFromZero(d, d.exponent + decimals + 1);
}

// Integer digits without leading zeros ("" for values below 1).
std::string IntegerDigits(const DecimalDigits& d) {
  if (d.digits.empty() || d.exponent < 0) return {};
  std::string s = d.digits.substr(0, std::min<std::size_t>(d.digits.size(), d.exponent + 1));
  s.resize(d.exponent + 1, '0');
  return s;
}

// Fraction digits, exactly `decimals` of them (the value is already rounded).
std::string FractionDigits(const DecimalDigits& d, int decimals) {
  std::string s;
  if (!d.digits.empty()) {
    if (d.exponent < 0) {
      s.assign(-d.exponent - 1, '0');
      s += d.digits;
    } else if (static_cast<int>(d.digits.size()) > d.exponent + 1) {
      s = d.digits.substr(d.exponent + 1);
    }
  }
  s.resize(decimals, '0');
  return s;
}

std::string NonFiniteText(long double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

// What a pattern section asks for, found by one scan over it.
struct SectionLayout {
  int integerPlaceholders = 0;
  int mandatoryIntegerDigits = 0;  // placeholders from the first integer '0' on
  int fractionPlaceholders = 0;
  int mandatoryFractionDigits = 0;  // up to and including the last fraction '0'
  bool grouping = false;
  bool scientific = false;
};

// The elements of a section in order; WalkSection resolves quotes and hands each
// element with its text (and, for an exponent, its form) to a visitor.
enum class Element { kLiteral, kIntegerDigit, kDecimalPoint, kFractionDigit, kGroup, kExponent };

struct ExponentForm {
  char letter = 'E';
  bool alwaysSign = false;
  int digits = 0;
};

template <typename Visit>
void WalkSection(std::string_view section, Visit&& visit) {
  bool seenDecimal = false;
  bool seenExponent = false;
  for (std::size_t i = 0; i < section.size(); ++i) {
    const char c = section[i];
    if (c == '"' || c == '\'') {
      const std::size_t end = section.find(c, i + 1);
      const std::size_t stop = end == std::string_view::npos ? section.size() : end;
      visit(Element::kLiteral, section.substr(i + 1, stop - i - 1), ExponentForm{});
      i = stop;
    } else if ((c == '0' || c == '#') && !seenExponent) {
      visit(seenDecimal ? Element::kFractionDigit : Element::kIntegerDigit, section.substr(i, 1),
            ExponentForm{});
    } else if (c == '.' && !seenDecimal && !seenExponent) {
      seenDecimal = true;
      visit(Element::kDecimalPoint, section.substr(i, 1), ExponentForm{});
    } else if (c == '.' && !seenExponent) {
      // Only the first point places the separator; later ones are ignored.
    } else if (c == ',' && !seenExponent) {
      if (!seenDecimal) visit(Element::kGroup, section.substr(i, 1), ExponentForm{});
    } else if ((c == 'E' || c == 'e') && !seenExponent && i + 1 < section.size() &&
               (section[i + 1] == '+' || section[i + 1] == '-')) {
      seenExponent = true;
      ExponentForm form{c, section[i + 1] == '+', 0};
      std::size_t j = i + 2;
      while (j < section.size() && section[j] == '0') ++j;
      form.digits = static_cast<int>(j - (i + 2));
      visit(Element::kExponent, section.substr(i, j - i), form);
      i = j - 1;
    } else {
      visit(Element::kLiteral, section.substr(i, 1), ExponentForm{});
    }
  }
}

SectionLayout ScanSection(std::string_view section) {
  SectionLayout layout;
  int firstIntegerZero = -1;
  WalkSection(section, [&](Element kind, std::string_view text, const ExponentForm&) {
    switch (kind) {
      case Element::kIntegerDigit:
        if (text[0] == '0' && firstIntegerZero < 0) firstIntegerZero = layout.integerPlaceholders;
        ++layout.integerPlaceholders;
        break;
      case Element::kFractionDigit:
        ++layout.fractionPlaceholders;
        if (text[0] == '0') layout.mandatoryFractionDigits = layout.fractionPlaceholders;
        break;
      case Element::kGroup:
        layout.grouping = true;
        break;
      case Element::kExponent:
        layout.scientific = true;
        break;
      default:
        break;
    }
  });
  if (firstIntegerZero >= 0)
    layout.mandatoryIntegerDigits = layout.integerPlaceholders - firstIntegerZero;
  return layout;
}

std::string Grouped(const std::string& digits, char thousands) {
  std::string out;
  out.reserve(digits.size() + digits.size() / 3);
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(thousands);
    out.push_back(digits[i]);
  }
  return out;
}

// The digits a section writes for a magnitude, before they are placed.
struct SectionNumber {
  std::string integerText;  // grouped, padded to the mandatory digits
  std::string fraction;     // exactly the fraction digits to write
  int exponent = 0;         // scientific sections only
  bool zero = true;         // the rounded value is zero
};

SectionNumber NumberForSection(const SectionLayout& layout, long double magnitude,
                               const Separators& sep) {
  DecimalDigits d = ToDecimalDigits(magnitude);
  SectionNumber n;
  std::string integer;
  std::string fraction;
  if (layout.scientific) {
    const int significant = std::max(1, layout.integerPlaceholders + layout.fractionPlaceholders);
    RoundHalfAwayFromZero(d, significant);
    if (!d.digits.empty()) {
      n.exponent = d.exponent - (layout.integerPlaceholders - 1);
      std::string all = d.digits;
      all.resize(std::max<std::size_t>(significant, layout.integerPlaceholders), '0');
      integer = all.substr(0, layout.integerPlaceholders);
      fraction = all.substr(layout.integerPlaceholders);
    }
    fraction.resize(layout.fractionPlaceholders, '0');
    const std::size_t lead = integer.find_first_not_of('0');
    integer = lead == std::string::npos ? std::string() : integer.substr(lead);
  } else {
    RoundToDecimals(d, layout.fractionPlaceholders);
    integer = IntegerDigits(d);
    fraction = FractionDigits(d, layout.fractionPlaceholders);
  }
  n.zero = d.digits.empty();
  if (static_cast<int>(integer.size()) < layout.mandatoryIntegerDigits) {
    integer.insert(0, layout.mandatoryIntegerDigits - integer.size(), '0');
  }
  n.integerText = layout.grouping ? Grouped(integer, sep.thousands) : integer;
  int written = layout.mandatoryFractionDigits;
  const std::size_t lastNonZero = fraction.find_last_not_of('0');
  if (lastNonZero != std::string::npos)
    written = std::max(written, static_cast<int>(lastNonZero) + 1);
  fraction.resize(written);
  n.fraction = fraction;
  return n;
}

std::string RenderSection(std::string_view section, const SectionNumber& n, bool minus,
                          const Separators& sep) {
  std::string out;
  if (minus) out.push_back('-');
  bool integerWritten = false;
  int fractionIndex = 0;
  const auto writeInteger = [&] {
    if (!integerWritten) out += n.integerText;
    integerWritten = true;
  };
  WalkSection(section, [&](Element kind, std::string_view text, const ExponentForm& form) {
    switch (kind) {
      case Element::kLiteral:
        out += text;
        break;
      case Element::kIntegerDigit:
        writeInteger();
        break;
      case Element::kDecimalPoint:
        writeInteger();
        if (!n.fraction.empty()) out.push_back(sep.decimal);
        break;
      case Element::kFractionDigit:
        if (fractionIndex < static_cast<int>(n.fraction.size()))
          out.push_back(n.fraction[fractionIndex]);
        ++fractionIndex;
        break;
      case Element::kGroup:
        break;
      case Element::kExponent: {
        writeInteger();
        out.push_back(form.letter);
        if (n.exponent < 0) {
          out.push_back('-');
        } else if (form.alwaysSign) {
          out.push_back('+');
        }
        std::string digits = std::to_string(std::abs(n.exponent));
        if (static_cast<int>(digits.size()) < form.digits)
          digits.insert(0, form.digits - digits.size(), '0');
        out += digits;
        break;
      }
    }
  });
  return out;
}

// Splits at ';' outside quotes; at most three sections count.
std::vector<std::string_view> SplitSections(std::string_view pattern) {
  std::vector<std::string_view> sections;
  std::size_t start = 0;
  char quote = 0;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == ';') {
      sections.push_back(pattern.substr(start, i - start));
      start = i + 1;
    }
  }
  sections.push_back(pattern.substr(start));
  if (sections.size() > 3) sections.resize(3);
  return sections;
}

}  // namespace

std::string FormatPattern(std::string_view pattern, long double value, const Separators& sep) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  if (pattern.empty()) return FormatGeneral(value, sep);
  const std::vector<std::string_view> sections = SplitSections(pattern);
  const bool negative = value < 0;
  const long double magnitude = std::fabs(value);

  std::string_view section = sections[0];
  bool minus = negative;
  if (negative && sections.size() >= 2 && !sections[1].empty()) {
    section = sections[1];
    minus = false;
  }
  SectionLayout layout = ScanSection(section);
  SectionNumber number = NumberForSection(layout, magnitude, sep);
  if (number.zero) {
    // Zero after rounding: the zero section if given, else the positive one, unsigned.
    section = sections.size() >= 3 && !sections[2].empty() ? sections[2] : sections[0];
    layout = ScanSection(section);
    number = NumberForSection(layout, 0.0L, sep);
    minus = false;
  }
  return RenderSection(section, number, minus, sep);
}

std::string FormatPattern(std::string_view pattern, std::optional<long double> value,
                          const Separators& sep) {
  return value ? FormatPattern(pattern, *value, sep) : std::string();
}

std::string FormatGeneral(long double value, const Separators& sep, int significantDigits) {
  if (!std::isfinite(value)) return NonFiniteText(value);
  significantDigits = std::clamp(significantDigits, 1, kCarriedDigits);
  DecimalDigits d = ToDecimalDigits(std::fabs(value));
  RoundHalfAwayFromZero(d, significantDigits);
  if (d.digits.empty()) return "0";
  std::string out;
  if (value < 0) out.push_back('-');
  if (d.exponent >= significantDigits || d.exponent < -4) {
    out.push_back(d.digits[0]);
    if (d.digits.size() > 1) {
      out.push_back(sep.decimal);
      out.append(d.digits, 1);
    }
    out.push_back('E');
    out += std::to_string(d.exponent);
    return out;
  }
  const std::string integer = IntegerDigits(d);
  out += integer.empty() ? "0" : integer;
  const int decimals = static_cast<int>(d.digits.size()) - 1 - d.exponent;
  if (decimals > 0) {
    out.push_back(sep.decimal);
    out += FractionDigits(d, decimals);
  }
  return out;
}

std::string FormatFixed(long double value, int decimals, const Separators& sep) {
  if (!(decimals >= 0 && decimals <= 100)) {
    throw RangeError("Ondalık basamak sayısı 0 ile 100 arasında olmalıdır");
  }
  if (!std::isfinite(value)) return NonFiniteText(value);
  DecimalDigits d = ToDecimalDigits(std::fabs(value));
  RoundToDecimals(d, decimals);
  std::string out;
  if (value < 0 && !d.digits.empty()) out.push_back('-');
  const std::string integer = IntegerDigits(d);
  out += integer.empty() ? "0" : integer;
  if (decimals > 0) {
    out.push_back(sep.decimal);
    out += FractionDigits(d, decimals);
  }
  return out;
}

}  // namespace revevora
