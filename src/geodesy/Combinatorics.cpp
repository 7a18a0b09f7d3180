#include "geodesy/Combinatorics.hpp"

#include <cmath>

namespace revevora {

long double Factorial(int n) {
  if (n < 0 || n > 1754) return 0.0L;
  long double result = 1.0L;
  for (int i = 2; i <= n; ++i) result *= i;
  return result;
}

std::int64_t Combination(int n, int k) {
  const long double fn = Factorial(n);
  const long double fk = Factorial(k);
  const long double fnk = Factorial(n - k);
  if (fn == 0.0L || fk == 0.0L || fnk == 0.0L) return 0;
  const long double value = std::trunc(fn / (fk * fnk));
  // Beyond the 64-bit range the count is meaningless to its callers; saturate.
  if (!(value < 9.2233720368547758e18L)) return INT64_MAX;
  return static_cast<std::int64_t>(value);
}

}  // namespace revevora
