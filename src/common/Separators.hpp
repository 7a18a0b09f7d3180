#pragma once
// The user's regional number separators. The window takes them from the system
// locale; the core formats and parses with whatever it is handed.

namespace revevora {

struct Separators {
  char decimal = '.';
  char thousands = ',';
};

inline constexpr Separators kPointSeparators{'.', ','};
inline constexpr Separators kTurkishSeparators{',', '.'};

}  // namespace revevora
