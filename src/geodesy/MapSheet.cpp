/*
 * Names the map series sheets a point lies in. Every angle part passes Checked before any
 * arithmetic. Sheet100Name counts half-degree rows south from 44° and columns east from 24°. The
 * smaller sheets fold the minutes into their 30', 15' or 3' square by subtraction and let
 * QuarterLetter pick the quarter.
 */
#include "geodesy/MapSheet.hpp"

#include <cmath>

#include "common/Error.hpp"

namespace revevora {
namespace {

// Bounds the repeated subtractions below; minutes of a real point are under 60.
constexpr long double kLargestAnglePart = 1.0e6L;

// The bound keeps the subtraction loops short and the casts to integer within range.
long double Checked(long double value) {
  if (!(std::isfinite(value) && std::fabs(value) <= kLargestAnglePart)) {
    throw RangeError("Pafta adı hesaplanamaz: açı değeri geçersiz");
  }
  return value;
}

// Minutes with their fraction.
long double Minutes(long double minutes, long double seconds) {
  return Checked(minutes) + Checked(seconds) / 60.0L;
}

void ReduceWhileAtLeast(long double& value, long double step) {
  while (value >= step) value -= step;
}

// The quarter of a square of side 2·half: a north-west, b north-east, c south-east,
// d south-west; "greater than" puts the dividing lines in the south and west.
char QuarterLetter(long double l, long double b, long double half) {
  // With half 15, l = 15 and b = 20 give 'a', while b = 15 exactly gives 'd'.
  if (l <= half && b > half) return 'a';
  if (l > half && b > half) return 'b';
  if (l > half && b <= half) return 'c';
  return 'd';
}

}  // namespace

std::string Sheet100Name(long double latitudeDegrees, long double latitudeMinutes,
                         long double latitudeSeconds, long double longitudeDegrees,
                         long double longitudeMinutes, long double longitudeSeconds) {
  const long double phi =
      Checked(latitudeDegrees) + Minutes(latitudeMinutes, latitudeSeconds) / 60.0L;
  const long double lambda =
      Checked(longitudeDegrees) + Minutes(longitudeMinutes, longitudeSeconds) / 60.0L;
  // trunc rounds toward zero, so both sides of 44° (43°30' to 44°30') give row 1. For example,
  // 39°45' gives (44 − 39.75)·2 = 8.5, truncated to 8, which is row 9, letter I.
  const long long row = static_cast<long long>(std::trunc((44.0L - phi) * 2.0L)) + 1;
  const long long column = static_cast<long long>(std::trunc((lambda - 24.0L) * 2.0L)) + 12;
  if (row < 0 || column < 0) return {};
  static constexpr char kRowLetters[] = "ABCDEFGHIJKLMNOPQR";
  constexpr long long kRowCount = sizeof kRowLetters - 1;
  // Row 0 is 44°30' up to 45°, where the truncated count is −1. Rows past R lie at and south of
  // 35°.
  if (row == 0 || row > kRowCount) {
    throw RangeError(
        "Pafta adı hesaplanamaz: nokta 1:100.000 pafta bölümlemesinin dışında (enlem 35° ile "
        "44° 30' arasında olmalıdır)");
  }
  std::string name(1, kRowLetters[row - 1]);
  name += std::to_string(column);
  return name;
}

std::string Sheet50Letter(long double latitudeMinutes, long double latitudeSeconds,
                          long double longitudeMinutes, long double longitudeSeconds) {
  long double l = Minutes(longitudeMinutes, longitudeSeconds);
  long double b = Minutes(latitudeMinutes, latitudeSeconds);
  if (l >= 30.0L) l -= 30.0L;
  if (b >= 30.0L) b -= 30.0L;
  return std::string(1, QuarterLetter(l, b, 15.0L));
}

std::string Sheet25Digit(long double latitudeMinutes, long double latitudeSeconds,
                         long double longitudeMinutes, long double longitudeSeconds) {
  long double l = Minutes(longitudeMinutes, longitudeSeconds);
  long double b = Minutes(latitudeMinutes, latitudeSeconds);
  // Repeated subtraction puts 40' at 10' within its 15' sheet. The letters a to d then become the
  // digits 1 to 4 by their offset from 'a'.
  ReduceWhileAtLeast(l, 15.0L);
  ReduceWhileAtLeast(b, 15.0L);
  const char letter = QuarterLetter(l, b, 7.5L);
  return std::string(1, static_cast<char>('1' + (letter - 'a')));
}

std::string Sheet5000Suffix(long double latitudeMinutes, long double latitudeSeconds,
                            long double longitudeMinutes, long double longitudeSeconds) {
  const long double lMinutes = Minutes(longitudeMinutes, longitudeSeconds);
  const long double bMinutes = Minutes(latitudeMinutes, latitudeSeconds);

  long double l = lMinutes;
  long double b = bMinutes;
  ReduceWhileAtLeast(l, 15.0L);
  ReduceWhileAtLeast(b, 15.0L);
  // The strict comparison keeps a point on a 3' line in the cell west or south of it. For example,
  // l = 7 steps to 4 and then 1, giving column 3.
  int column = 1;
  while (l > 3.0L) {
    l -= 3.0L;
    ++column;
  }
  int row = 1;
  while (b > 3.0L) {
    b -= 3.0L;
    ++row;
  }
  // Rows are counted from the south but numbered from the north: row 4 and column 3 give 5·(5 − 4)
  // + 3 = 8, written "08". The southernmost row gives 21 to 25.
  const int cell = 5 * (5 - row) + column;

  // Restarts from the full minutes, since l and b were used up by the counting, and takes the 1.5'
  // quarter within the point's own 3' cell.
  l = lMinutes;
  b = bMinutes;
  ReduceWhileAtLeast(l, 3.0L);
  ReduceWhileAtLeast(b, 3.0L);

  std::string suffix;
  suffix.push_back(static_cast<char>('0' + cell / 10));
  suffix.push_back(static_cast<char>('0' + cell % 10));
  suffix.push_back('-');
  suffix.push_back(QuarterLetter(l, b, 1.5L));
  return suffix;
}

}  // namespace revevora
