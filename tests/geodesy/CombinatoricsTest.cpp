// Factorials and combination counts at the edges of the extended type.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "geodesy/Combinatorics.hpp"

namespace revevora {
namespace {

TEST(Combinatorics, FactorialAndCombinationAtTheirEdges) {
  EXPECT_EQ(Factorial(0), 1.0L);
  EXPECT_EQ(Factorial(1), 1.0L);
  EXPECT_EQ(Factorial(5), 120.0L);
  EXPECT_TRUE(std::isfinite(Factorial(1754)));
  EXPECT_GT(Factorial(1754), 0.0L);
  EXPECT_EQ(Factorial(1755), 0.0L);
  EXPECT_EQ(Factorial(-1), 0.0L);

  EXPECT_EQ(Combination(6, 2), 15);
  EXPECT_EQ(Combination(20, 4), 20 * 19 * 18 * 17 / 24);
  EXPECT_EQ(Combination(5, 5), 1);
  EXPECT_EQ(Combination(5, 0), 1);
  // A quotient of rounded factorials, truncated, came out one short of these.
  EXPECT_EQ(Combination(29, 2), 406);
  EXPECT_EQ(Combination(35, 4), 52360);
  EXPECT_EQ(Combination(40, 20), 137846528820LL);
  EXPECT_EQ(Combination(66, 33), 7219428434016265740LL);
  EXPECT_EQ(Combination(1754, 877), INT64_MAX);
  EXPECT_EQ(Combination(1755, 1), 0);
  EXPECT_EQ(Combination(4, 5), 0);  // n − k negative
  EXPECT_EQ(Combination(-1, 0), 0);
  EXPECT_EQ(Combination(1800, 4), 0);  // 1800! is beyond the extended type
}

}  // namespace
}  // namespace revevora
