#pragma once
// Names of the national map series sheets a point lies in: 1:100000 (30' × 30'),
// its four 1:50000 (15'), their four 1:25000 (7.5') and the 1:5000 sheets (1.5'), four
// in each of the twenty-five 3' cells of a 1:50000 sheet.
//
// The angles come split as DMSPart gives them: whole degrees, whole minutes and
// seconds. Band edges follow the truncations and comparisons by which the series'
// sheets are named: a point on a 15', 7.5' or 3' line falls in the southern or western
// part. Every routine throws RangeError for an angle part that is not finite or
// beyond ±1e6.
#include <string>

namespace revevora {

// 1:100000 sheet: the row letter ("A" for 43°30' to 44°30'N down to "R" for 35° to
// 35°30'N) followed by the column number (12 for 23°30' to 24°30'E, one more per 30'
// eastwards), e.g. "I29". Empty text from 45°N northwards or at and west of 17°30'E (a
// negative row or column). Throws RangeError at or south of 35°N and from 44°30' up to 45°N,
// where no row letter exists.
std::string Sheet100Name(long double latitudeDegrees, long double latitudeMinutes,
                         long double latitudeSeconds, long double longitudeDegrees,
                         long double longitudeMinutes, long double longitudeSeconds);

// 1:50000 quarter: "a" north-west, "b" north-east, "c" south-east, "d" south-west.
std::string Sheet50Letter(long double latitudeMinutes, long double latitudeSeconds,
                          long double longitudeMinutes, long double longitudeSeconds);

// 1:25000 quarter of the 1:50000 sheet: "1" north-west, "2" north-east, "3" south-east,
// "4" south-west.
std::string Sheet25Digit(long double latitudeMinutes, long double latitudeSeconds,
                         long double longitudeMinutes, long double longitudeSeconds);

// 1:5000 sheet: the 3' cell number within the 1:50000 sheet ("01" to "25", row by row
// from the north-west corner), "-" and the quarter letter of the cell as above, e.g.
// "07-d".
std::string Sheet5000Suffix(long double latitudeMinutes, long double latitudeSeconds,
                            long double longitudeMinutes, long double longitudeSeconds);

}  // namespace revevora
