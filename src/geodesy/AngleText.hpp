#pragma once
// Angles in decimal degrees as degrees, minutes and seconds.
#include <string>

#include "common/Separators.hpp"

namespace revevora {

// "DD° MM' SS.SSSSS\" ": degrees and minutes truncated toward zero, each at least two
// digits; seconds rounded half away from zero to five decimals with the given decimal
// separator, at least two integer digits. Seconds that round to 60 stay 60 (no carry
// into the minutes), as angle texts in survey records show them. Every mark is
// followed by one space, the last one too. A negative angle gives each part its own
// sign. Throws ArithmeticError for an angle that is not finite.
std::string DegreeToDMSText(long double degrees, const Separators& sep);

// Part of an angle in decimal degrees, as a float: kind 1 the whole degrees and kind 2
// the whole minutes (both truncated toward zero), kind 3 the remaining seconds with
// their fraction. Throws RangeError for another kind and ArithmeticError for an
// angle that is not finite.
long double DMSPart(int kind, long double degrees);

}  // namespace revevora
