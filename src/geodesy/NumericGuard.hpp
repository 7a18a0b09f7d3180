#pragma once
// The conversions' last step: a result that is not a finite number is a fault, raised
// as an error instead of travelling on as NaN or infinity into tables and files.
#include <cmath>
#include <initializer_list>

#include "common/Error.hpp"

namespace revevora {

inline void RequireFiniteResult(std::initializer_list<long double> values) {
  for (const long double v : values) {
    if (!std::isfinite(v)) {
      throw ArithmeticError(
          "Koordinat hesabında sayısal hata: sonuç sonlu bir sayı değil. Girilen değerleri "
          "ve elipsoid parametrelerini kontrol edin");
    }
  }
}

}  // namespace revevora
