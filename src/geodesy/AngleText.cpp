/*
 * Splits decimal degrees into truncated degrees and minutes plus the remaining seconds, and
 * renders them through FormatPattern with zero padding.
 */
#include "geodesy/AngleText.hpp"

#include <cmath>

#include "common/Error.hpp"
#include "geodesy/DisplayPattern.hpp"

namespace revevora {
namespace {

void RequireFiniteAngle(long double degrees) {
  if (!std::isfinite(degrees)) {
    throw ArithmeticError("Açı değeri sonlu bir sayı değil: derece, dakika, saniye hesaplanamaz");
  }
}

std::string PadLeftWithZeros(std::string text, std::size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace

std::string DegreeToDMSText(long double degrees, const Separators& sep) {
  RequireFiniteAngle(degrees);
  const long double d = std::trunc(degrees);
  // For 10.2575: d = 10, m = 15.45, whole minutes 15, s ≈ 27.
  const long double m = (degrees - d) * 60.0L;
  const long double wholeMinutes = std::trunc(m);
  const long double s = (m - wholeMinutes) * 60.0L;
  // The padding counts a minus sign, so "-5" stays two characters. For 41.5 the text is "41° 30'
  // 00.00000\" ".
  std::string text = PadLeftWithZeros(FormatPattern("0", d, sep), 2);
  text += "° ";
  text += PadLeftWithZeros(FormatPattern("0", wholeMinutes, sep), 2);
  text += "' ";
  text += PadLeftWithZeros(FormatPattern("0.00000", s, sep), 8);
  text += "\" ";
  return text;
}

long double DMSPart(int kind, long double degrees) {
  RequireFiniteAngle(degrees);
  const long double d = std::trunc(degrees);
  const long double m = std::trunc((degrees - d) * 60.0L);
  switch (kind) {
    case 1:
      return d;
    case 2:
      return m;
    case 3:
      // Recomputes the fraction instead of reusing a truncated value, so the seconds keep their
      // fraction.
      return ((degrees - d) * 60.0L - m) * 60.0L;
    default:
      throw RangeError("Açı parçası türü 1 (derece), 2 (dakika) ya da 3 (saniye) olmalıdır");
  }
}

}  // namespace revevora
