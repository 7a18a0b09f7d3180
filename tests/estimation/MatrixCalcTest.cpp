/*
 * Checks the matrix helpers on TMatris, a matrix stored as rows of values: sizing, product,
 * transpose, determinant by cofactor expansion, minor, cofactor, inverse by adjugate and the
 * Kronecker product. Results are reshaped to the answer's size, and an output may also be an
 * input. Shape faults raise RangeError, except that the Kronecker product passes them on as a
 * general Error. A singular inverse raises DivisionByZeroError and overflow raises
 * ArithmeticError, and several tests check that a refused call leaves its output untouched.
 */
#include <gtest/gtest.h>

#include <limits>

#include "common/Error.hpp"
#include "estimation/MatrixCalc.hpp"

namespace revevora {
namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();

// Shapes are compared first, the row count and then each row's length, so a resized or ragged
// result fails before any element is read. The ASSERTs end only this helper, and the tolerance of
// 0 that most callers pass demands exact equality.
void ExpectNear(const TMatris& actual, const TMatris& expected, long double tolerance) {
  ASSERT_EQ(MatrixRowCount(actual), MatrixRowCount(expected));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(actual[i].size(), expected[i].size()) << "row " << i;
    for (std::size_t j = 0; j < expected[i].size(); ++j) {
      EXPECT_NEAR(static_cast<double>(actual[i][j]), static_cast<double>(expected[i][j]),
                  static_cast<double>(tolerance))
          << "(" << i << ", " << j << ")";
    }
  }
}

// An empty matrix has zero rows and columns, and its determinant is 0 rather than an error. Sizing
// an empty matrix fills it with zeros, and sizing to the current shape keeps every value.
TEST(MatrixCalc, SizingKeepsValuesAndPadsWithZeros) {
  TMatris m;
  EXPECT_EQ(MatrixRowCount(m), 0);
  EXPECT_EQ(MatrixColCount(m), 0);
  EXPECT_EQ(MatrixDeterminant(m), 0.0L);

  SetMatrixSize(m, 3, 3);
  ExpectNear(m, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0);
  m = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
  SetMatrixSize(m, 3, 3);
  ExpectNear(m, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 0);

  // Rows and columns are resized separately: the added fourth row stays empty until SetMatrixCols,
  // which cuts the old rows to two values and fills the new row with zeros.
  SetMatrixRows(m, 4);
  EXPECT_EQ(m[3].size(), 0u);  // a new row is empty until the columns are set
  SetMatrixCols(m, 2);
  ExpectNear(m, {{1, 2}, {4, 5}, {7, 8}, {0, 0}}, 0);
  EXPECT_THROW(SetMatrixSize(m, -1, 2), RangeError);
}

// The 3 × 3 output with 99 in a corner is reshaped to the 2 × 2 product, whose first entry is 1·7
// + 2·9 + 3·11 = 58.
TEST(MatrixCalc, ProductAndTransposeOverwriteTheirOutput) {
  const TMatris a = {{1, 2, 3}, {4, 5, 6}};
  const TMatris b = {{7, 8}, {9, 10}, {11, 12}};
  TMatris c;
  SetMatrixSize(c, 3, 3);
  c[2][2] = 99;
  MatrixMultiply(a, b, c);
  ExpectNear(c, {{58, 64}, {139, 154}}, 0);
  // Same shape: the old values are overwritten, never summed into.
  TMatris same = {{99, 99, 99}, {99, 99, 99}, {99, 99, 99}};
  SetMatrixSize(same, 3, 3);
  MatrixMultiply({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, same);
  ExpectNear(same, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 0);

  TMatris t;
  MatrixTranspose(a, t);
  ExpectNear(t, {{1, 4}, {2, 5}, {3, 6}}, 0);

  // The output may be an input: the inputs are read as they were.
  TMatris square = {{1, 2}, {3, 4}};
  // With the output aliased to both inputs, the first entry is 1·1 + 2·3 = 7 and the top right is
  // 1·2 + 2·4 = 10. Both hold only if no row is overwritten before it is read.
  MatrixMultiply(square, square, square);
  ExpectNear(square, {{7, 10}, {15, 22}}, 0);
  MatrixTranspose(square, square);
  ExpectNear(square, {{7, 15}, {10, 22}}, 0);
}

// Each call breaks one shape rule: inner sizes of 3 and 2, a matrix that is not square, a ragged
// row, or an index outside 0..1. Every refusal is a RangeError, and the 1 × 1 output keeps 42
// through all of them.
TEST(MatrixCalc, ViolatedShapesAreRefusedAndLeaveTheOutput) {
  const TMatris a = {{1, 2, 3}, {4, 5, 6}};
  TMatris out = {{42}};
  EXPECT_THROW(MatrixMultiply(a, a, out), RangeError);
  EXPECT_THROW(MatrixInverse(a, out), RangeError);
  EXPECT_THROW(MatrixMinor(a, 0, 0, out), RangeError);
  EXPECT_THROW(MatrixDeterminant(a), RangeError);
  const TMatris ragged = {{1, 2}, {3}};
  EXPECT_THROW(MatrixMultiply(ragged, {{1}, {1}}, out), RangeError);
  EXPECT_THROW(MatrixTranspose(ragged, out), RangeError);
  EXPECT_THROW(MatrixDeterminant(ragged), RangeError);
  const TMatris square = {{1, 2}, {3, 4}};
  EXPECT_THROW(MatrixCofactor(square, 2, 0), RangeError);
  EXPECT_THROW(MatrixMinor(square, 0, -1, out), RangeError);
  ExpectNear(out, {{42}}, 0);
}

TEST(MatrixCalc, DeterminantMinorAndCofactor) {
  EXPECT_EQ(MatrixDeterminant({{5}}), 5.0L);
  EXPECT_EQ(MatrixDeterminant({{1, 2}, {3, 4}}), -2.0L);
  // Expanding along the first row gives 2·(3·2 − 2·1) + 1·(1·1 − 3·1) = 8 − 2 = 6.
  EXPECT_EQ(MatrixDeterminant({{2, 0, 1}, {1, 3, 2}, {1, 1, 2}}), 6.0L);
  EXPECT_EQ(MatrixDeterminant({{1, 2, 3, 4}, {5, 6, 7, 8}, {2, 6, 4, 8}, {3, 1, 1, 2}}), 72.0L);

  TMatris minor;
  MatrixMinor({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 1, 0, minor);
  ExpectNear(minor, {{2, 3}, {8, 9}}, 0);
  EXPECT_EQ(MatrixCofactor({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}, 1, 0), 6.0L);  // −(18 − 24)

  // First row (0, 0, 5): only the cofactor (0, 2) is formed. The NaNs sit where only
  // the cofactors (0, 0) and (0, 1) would read them.
  const TMatris zeroLead = {{0, 0, 5}, {1, 2, kNaN}, {3, 4, kNaN}};
  // The cofactor (0, 2) is +det{{1, 2}, {3, 4}} = −2, so the determinant is 5·(−2) = −10. A zero
  // times a NaN minor would give NaN, so the exact −10 shows that zero entries are skipped.
  EXPECT_EQ(MatrixDeterminant(zeroLead), 5.0L * MatrixCofactor(zeroLead, 0, 2));
  EXPECT_EQ(MatrixDeterminant(zeroLead), -10.0L);
}

TEST(MatrixCalc, InverseByAdjugate) {
  TMatris r;
  MatrixInverse({{2, 0, 0}, {0, 4, 0}, {0, 0, 8}}, r);
  ExpectNear(r, {{0.5, 0, 0}, {0, 0.25, 0}, {0, 0, 0.125}}, 0);

  // A unit upper triangular matrix has an exact inverse; the top right 6, for instance, is the
  // adjugate's 2·3 over a determinant of 1.
  MatrixInverse({{1, 2, 0}, {0, 1, 3}, {0, 0, 1}}, r);
  ExpectNear(r, {{1, -2, 6}, {0, 1, -3}, {0, 0, 1}}, 0);

  const TMatris a = {{4.5, -1.25, 0.3}, {2.0, 7.75, -3.1}, {0.6, 1.9, 5.2}};
  TMatris inverse;
  MatrixInverse(a, inverse);
  TMatris product;
  MatrixMultiply(a, inverse, product);
  // A general matrix is checked through a·a⁻¹ = I, with a bound tighter than the rounding of
  // double arithmetic.
  ExpectNear(product, {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1e-17L);

  // Determinant −2 and adjugate {{4, −2}, {−3, 1}} give {{−2, 1}, {1.5, −0.5}}.
  MatrixInverse({{1, 2}, {3, 4}}, r);
  ExpectNear(r, {{-2, 1}, {1.5, -0.5}}, 1e-18L);

  // The expansion gives a 1 × 1 matrix a zero cofactor; its inverse is still 1/a.
  MatrixInverse({{4}}, r);
  ExpectNear(r, {{0.25}}, 0);
  // An empty matrix inverts to an empty one without a division error.
  MatrixInverse({}, r);
  EXPECT_EQ(MatrixRowCount(r), 0);
}

// The second row is twice the first, so the determinant is 0, and both refusals leave the output
// at 7.
TEST(MatrixCalc, SingularInverseIsADivisionErrorAndWritesNothing) {
  TMatris r = {{7}};
  EXPECT_THROW(MatrixInverse({{1, 2, 3}, {2, 4, 6}, {1, 1, 1}}, r), DivisionByZeroError);
  EXPECT_THROW(MatrixInverse({{0}}, r), DivisionByZeroError);
  ExpectNear(r, {{7}}, 0);
  // Each diagonal entry is representable, but their product of 1e8000 is not, so this failure
  // comes from overflow rather than a zero determinant.
  EXPECT_THROW(MatrixInverse({{1e4000L, 0}, {0, 1e4000L}}, r), ArithmeticError);  // overflow
}

// Each entry a[i][j] of the left matrix scales a full copy of the right one. The identity
// therefore gives a block diagonal of (2, 3, 5), and in the 2 × 2 case the block at (1, 1) is
// 4·{{0, 5}, {6, 7}}.
TEST(MatrixCalc, KroneckerProduct) {
  const TMatris identity = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  TMatris k;
  KroneckerProduct(identity, {{2, 3, 5}}, k);
  ExpectNear(
      k, {{2, 3, 5, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 2, 3, 5, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 2, 3, 5}},
      0);
  KroneckerProduct({{1, 2}, {3, 4}}, {{0, 5}, {6, 7}}, k);
  ExpectNear(k, {{0, 5, 0, 10}, {6, 7, 12, 14}, {0, 15, 0, 20}, {18, 21, 24, 28}}, 0);

  // A shape error comes through as a general error with the same message.
  try {
    // The handlers are tried in order, so an unconverted RangeError fails here and only another
    // Error reaches the message check, which must match the text of the ragged-row refusal.
    KroneckerProduct({{1, 2}, {3}}, identity, k);
    FAIL() << "a ragged matrix was accepted";
  } catch (const RangeError&) {
    FAIL() << "the range error was not passed on as a general error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Matris satırlarının uzunlukları eşit değil");
  }
}

}  // namespace
}  // namespace revevora
