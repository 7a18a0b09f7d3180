#pragma once
// Day of year and the decimal year of a date, as measurement epochs are written.
#include <chrono>

namespace revevora {

// Day number of a date within its year: 1 for 1 January, 365 (366 in a Gregorian
// leap year) for 31 December. Throws RangeError for a date that is not valid.
int DayOfYearNumber(std::chrono::year_month_day date);

// year + DayOfYearNumber(date) / 365.25, in decimal years. The divisor is 365.25 in
// every year and the day count starts at 1, so 1 January gives year + 1/365.25 and
// 31 December of a leap year slightly more than year + 1: the epochs in survey
// records are counted so.
long double DecimalYear(std::chrono::year_month_day date);

}  // namespace revevora
