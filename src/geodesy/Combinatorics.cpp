#include "geodesy/Combinatorics.hpp"

#include <algorithm>
#include <cmath>

namespace revevora {

namespace {
// 1754! is the largest factorial the 80-bit extended type holds.
constexpr int kLargestFactorialArgument = 1754;
}  // namespace

long double Factorial(int n) {
  if (n < 0 || n > kLargestFactorialArgument) return 0.0L;
  long double result = 1.0L;
  for (int i = 2; i <= n; ++i) result *= i;
  return result;
}

std::int64_t Combination(int n, int k) {
  // Same domain as the quotient of factorials it stands for: 0 when any of n!, k!,
  // (n − k)! is 0 in the extended type.
  if (n < 0 || k < 0 || n - k < 0 || n > kLargestFactorialArgument) return 0;
  // The quotient n!/(k!(n − k)!) formed in extended and truncated comes out one short
  // from C(29, 2) on (405 instead of 406): the factorials are rounded, the quotient
  // falls just below the integer. The count is therefore formed exactly in integers;
  // every intermediate C(n, i) is an integer below 2^63, so the product fits 128 bits.
  const int smaller = std::min(k, n - k);
  unsigned __int128 count = 1;
  for (int i = 1; i <= smaller; ++i) {
    count = count * static_cast<unsigned>(n - smaller + i) / static_cast<unsigned>(i);
    // Beyond the 64-bit range the count is meaningless to its callers; saturate.
    if (count > static_cast<unsigned __int128>(INT64_MAX)) return INT64_MAX;
  }
  return static_cast<std::int64_t>(count);
}

}  // namespace revevora
