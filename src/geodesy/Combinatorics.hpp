#pragma once
// Factorials and binomial coefficients in the 80-bit extended type, as the
// combination search counts its work with them.
#include <cstdint>

namespace revevora {

// n! as extended; 1 for n = 0 or 1; 0 for n < 0 or n > 1754 (1754! is the largest
// factorial the 80-bit extended type holds).
long double Factorial(int n);

// The number of k-element subsets of n, n! / (k! (n - k)!), exact; INT64_MAX when it
// exceeds the 64-bit range; 0 when any of the three factorials is 0 in the extended
// type (negative n, k or n - k, or n above 1754).
std::int64_t Combination(int n, int k);

}  // namespace revevora
