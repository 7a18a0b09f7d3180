/*
 * Finds a date's day in its year as the sys_days gap from 1 January plus one, and adds that count
 * over 365.25 to the year.
 */
#include "geodesy/Epoch.hpp"

#include "common/Error.hpp"

namespace revevora {

int DayOfYearNumber(std::chrono::year_month_day date) {
  if (!date.ok()) throw RangeError("Geçersiz tarih: yılın kaçıncı günü olduğu bulunamaz");
  const std::chrono::sys_days day{date};
  const std::chrono::sys_days first{date.year() / std::chrono::January / 1};
  // 1 March 2024 lies 60 days after 1 January, so it is day 61.
  return static_cast<int>((day - first).count()) + 1;
}

long double DecimalYear(std::chrono::year_month_day date) {
  const int dayNumber = DayOfYearNumber(date);
  return static_cast<long double>(static_cast<int>(date.year())) +
         static_cast<long double>(dayNumber) / 365.25L;
}

}  // namespace revevora
