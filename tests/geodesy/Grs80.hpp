#pragma once
// The ellipsoid the geodesy tests compute on.
#include <cmath>

#include "geodesy/Ellipsoid.hpp"

namespace revevora::test {

// GRS80 as published, with e formed from the flattening so the record is consistent.
inline TEllipsoidParams Grs80() {
  const long double invF = 298.257222101L;
  const long double f = 1.0L / invF;
  const long double e = std::sqrt(2.0L * f - f * f);
  return MakeEllipsoidParams(6378137.0L, invF, 6378137.0L * (1.0L - f), e,
                             std::sqrt(e * e / (1.0L - e * e)));
}

}  // namespace revevora::test
