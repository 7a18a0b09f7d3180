#pragma once
// The three-decimal texts of the combination search without the general
// formatter: the search hands two of them ("0.000" m0 and "%.3f" ppm) to its
// step event for every combination. The results equal FormatFixed(value, 3) and,
// for values >= 0, FormatPattern("0.000", value): 18 significant digits, then
// half away from zero. Near a rounding tie the general formatter decides.
#include <cstdint>
#include <string>

namespace revevora {

// The value of FormatFixed(value, 3) in thousandths, when it can be told
// without forming the text: 0 <= value < 1e6 and not within 1e-9 of a rounding
// tie. Returns false otherwise (and always for NaN).
bool FastThousandths(long double value, std::uint64_t& thousandths);

// Replaces out by FormatFixed(value, 3) with decimalSep, without allocating once out
// has room for the text.
void AssignFixed3(std::string& out, long double value, char decimalSep);

}  // namespace revevora
