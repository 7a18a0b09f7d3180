#pragma once
// Number to text through the display patterns every table, file and report uses.
//
// Pattern language (one pattern, up to three sections separated by ';'):
//   "0"   a digit that is always written (leading or trailing zero if needed)
//   "#"   a digit written only when significant
//   "."   the decimal position; the separator written is Separators::decimal
//   ","   anywhere before the decimal position: group the integer digits in
//         thousands with Separators::thousands
//   "E+0…", "E-0…" (or "e"): scientific notation; "E+" always writes the exponent's
//         sign, "E-" only a minus; the exponent has at least as many digits as "0"s
//   ';'   sections: positive;negative;zero. A negative value formatted by a negative
//         section gets no minus of its own (the section writes what it wants, as the
//         brackets of ",0;(,0)"); with one section, or an empty negative section, it
//         gets a leading minus. A value that rounds to zero is formatted by the zero
//         section if there is one, else as a positive zero (never "-0.00").
//   Any other character, and text in single or double quotes, is written as it is.
//
// Rounding: the value is taken to 18 significant decimal digits (what the 80-bit
// extended type carries) and then rounded half away from zero to the decimals the
// pattern writes; digits past the 18th are written as zeros. An empty pattern gives
// FormatGeneral. NaN and infinities are written "NAN", "INF" and "-INF".
//
// A null table value has no number to format: it is written as empty text (the
// std::optional overload below).
#include <optional>
#include <string>
#include <string_view>

#include "common/Separators.hpp"

namespace revevora {

// `value` through `pattern` with the given separators.
std::string FormatPattern(std::string_view pattern, long double value, const Separators& sep);

// A value that may be null, as table columns hold it: empty text for null.
std::string FormatPattern(std::string_view pattern, std::optional<long double> value,
                          const Separators& sep);

// The default number text: the shortest decimal form with at most `significantDigits`
// (1 to 18) significant digits, rounded half away from zero; no thousands separator;
// integers without a decimal separator; no trailing zeros. Exponent form ("1E20",
// "1,5E-7") only when the value has more integer digits than `significantDigits` or is
// below 0.0001.
std::string FormatGeneral(long double value, const Separators& sep, int significantDigits = 15);

// Fixed notation with exactly `decimals` (0 to 100) decimals, like "%.3f", rounded half
// away from zero; no thousands separator. Throws RangeError for decimals out of range.
std::string FormatFixed(long double value, int decimals, const Separators& sep);

}  // namespace revevora
