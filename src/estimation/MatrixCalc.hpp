#pragma once
// The small dense-matrix toolkit of the surface-polynomial estimator: sizing,
// product, transpose, determinant, cofactor, minor, inverse and Kronecker product
// of matrices of extended floats.
//
// The matrices are tiny (at most 9 × 9) and exactness of the algebra matters more
// than speed: the determinant and the inverse are formed by cofactor expansion, not
// by elimination, so that results match those computed the same way before. The
// expansion costs on the order of n! products; it is meant for n ≤ 4.
//
// Indices start at 0; element (i, j) is m[i][j]. A TMatris is a value: copies are
// independent. Rows normally all have the same length; the row count is the number
// of rows and the column count the length of row 0 (0 without rows).
//
// Every operation that produces a matrix resizes its output argument to the
// result's shape and writes every element of it. The output may be the same
// variable as an input: inputs are read as they were before the call. When an
// operation throws, its output is left as it was.
//
// Errors: a violated shape (a ragged matrix where a rectangle is needed, cols(A) ≠
// rows(B) in a product, a non-square matrix where a square one is needed, an index
// outside the matrix, a negative size) raises RangeError before anything is read
// outside a matrix. A result that is not finite raises ArithmeticError.
#include <vector>

namespace revevora {

using TMatrisRow = std::vector<long double>;
using TMatris = std::vector<TMatrisRow>;

// n rows: rows kept up to n, new rows empty (length 0).
void SetMatrixRows(TMatris& m, int rows);

// Every row gets length `cols`: values kept up to it, new elements 0.
void SetMatrixCols(TMatris& m, int cols);

// SetMatrixRows then SetMatrixCols; a fresh matrix is all zeros, an existing one
// keeps the values inside the new shape.
void SetMatrixSize(TMatris& m, int rows, int cols);

int MatrixRowCount(const TMatris& m);
int MatrixColCount(const TMatris& m);

// c = a · b, rows(a) × cols(b); each element summed from 0 in increasing k.
void MatrixMultiply(const TMatris& a, const TMatris& b, TMatris& c);

// t = aᵀ, cols(a) × rows(a).
void MatrixTranspose(const TMatris& a, TMatris& t);

// Determinant of a square matrix: 0 for 0 × 0; expansion along row 0 from n = 3 on,
// where an element that is exactly 0 contributes 0 without its cofactor being formed.
long double MatrixDeterminant(const TMatris& a);

// (−1)^(row + col) · det(MatrixMinor(a, row, col)).
long double MatrixCofactor(const TMatris& a, int row, int col);

// a without row `row` and column `col`, order kept: (n − 1) × (n − 1).
void MatrixMinor(const TMatris& a, int row, int col, TMatris& minor);

// r = a⁻¹ as adjugate over determinant: r(i, j) = MatrixCofactor(aᵀ, i, j) / det(a).
// Throws DivisionByZeroError when det(a) is 0 (a singular matrix), before writing r.
// The inverse of a 0 × 0 matrix is 0 × 0; that of a 1 × 1 matrix (a) is (1/a).
void MatrixInverse(const TMatris& a, TMatris& r);

// k = a ⊗ b: for a of p × q and b of s × t, k is (p·s) × (q·t) with
// k(i·s + c, j·t + d) = a(i, j) · b(c, d). Any error while building k reaches the
// caller as a plain Error carrying the same message.
void KroneckerProduct(const TMatris& a, const TMatris& b, TMatris& k);

}  // namespace revevora
