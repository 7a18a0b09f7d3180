#pragma once
// Fixed-point number texts of the engine's results ("%.6f", "%.3f" and the
// picture "0.000"), and a fast form of the three-decimal text for the
// combination search, which builds two such texts per combination.
//
// Rounding: the value is taken to 18 significant decimal digits (what the 80-bit
// extended type carries) and then rounded half away from zero to the decimals
// asked for, as every display pattern of the program rounds. A value that rounds
// to zero is written without a minus.
#include <cstdint>
#include <string>

namespace revevora {

// value with exactly `decimals` (0 to 30) decimals and decimalSep; no grouping.
// Non-finite values are written "NAN", "INF", "-INF".
std::string FixedText(long double value, int decimals, char decimalSep);

// The value of FixedText(value, 3, ·) in thousandths, when it can be told
// without forming the text: 0 <= value < 1e6 and not within 1e-9 of a rounding
// tie. Returns false otherwise (and always for NaN).
bool FastThousandths(long double value, std::uint64_t& thousandths);

// Replaces out by FixedText(value, 3, decimalSep), without allocating once out
// has room for the text.
void AssignFixed3(std::string& out, long double value, char decimalSep);

}  // namespace revevora
