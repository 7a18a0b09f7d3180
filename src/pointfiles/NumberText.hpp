#pragma once
// A word of a point file converted to a number with the user's decimal separator.
//
// Accepted: an optional sign (+ or -), decimal digits with at most one decimal
// separator (the given one; digits on at least one side of it), and an optional
// exponent: e or E, an optional sign and at least one digit. Refused: empty text,
// the other separator, thousands separators, blanks, any text before or after the
// number, "nan", "inf", hexadecimal forms, and values outside the range of a
// double, where every number read is stored: above its largest value ("1e400") or
// so far below its smallest that it would be stored as 0 ("1e-400"); a true zero
// ("0e-400") is a number. The value keeps the extended precision of long double.
// No locale is consulted and nothing is thrown, so it can run over every word of a
// 100 000-line file.
#include <optional>
#include <string_view>

namespace revevora {

// The value of word, or nothing when word is not a number in the form above.
// decimalSeparator is normally '.' or ','; it must not be a digit, a sign or e/E.
std::optional<long double> ParseNumber(std::string_view word, char decimalSeparator);

}  // namespace revevora
