/*
 * Implements the matrix toolkit on rows of long double. The shape checks in the anonymous
 * namespace run before any element is read. The determinant is a recursive cofactor expansion in
 * which MatrixDeterminant and MatrixCofactor call each other. The inverse divides cofactors of the
 * transpose by that determinant. Each producing operation builds a local matrix, checks it, and
 * only then moves it into the output, so the output may alias an input and stays untouched on a
 * throw.
 */
#include "estimation/MatrixCalc.hpp"

#include <cmath>
#include <exception>
#include <utility>

#include "common/Error.hpp"

namespace revevora {
namespace {

int RowCount(const TMatris& m) { return static_cast<int>(m.size()); }
// Reads row 0 only, so callers run RequireRectangular first; that makes this count a valid bound
// for every row.
int ColCount(const TMatris& m) { return m.empty() ? 0 : static_cast<int>(m[0].size()); }

// An empty matrix passes with cols 0, and so does one whose rows are all empty.
void RequireRectangular(const TMatris& m) {
  const std::size_t cols = m.empty() ? 0 : m[0].size();
  for (const TMatrisRow& row : m) {
    if (row.size() != cols) throw RangeError("Matris satırlarının uzunlukları eşit değil");
  }
}

// For example, 3 rows of length 2 throw, while 0 × 0 counts as square.
void RequireSquare(const TMatris& m) {
  RequireRectangular(m);
  if (RowCount(m) != ColCount(m)) {
    throw RangeError("Kare matris gerekli: satır ve sütun sayıları eşit olmalıdır");
  }
}

// On an empty matrix every index fails, because RowCount is 0.
void RequireIndex(const TMatris& m, int row, int col) {
  if (!(row >= 0 && row < RowCount(m) && col >= 0 && col < ColCount(m))) {
    throw RangeError("Matris indisi sınırların dışında");
  }
}

void RequireNonNegativeSize(int size) {
  if (size < 0) throw RangeError("Matris boyutu negatif olamaz");
}

// Returns its argument so that return expressions can be wrapped in the check.
long double RequireFinite(long double value) {
  if (!std::isfinite(value)) {
    throw ArithmeticError("Matris işleminde sayısal hata: sonuç sonlu bir sayı değil");
  }
  return value;
}

void RequireFinite(const TMatris& m) {
  for (const TMatrisRow& row : m) {
    for (const long double v : row) RequireFinite(v);
  }
}

TMatris Zeros(int rows, int cols) { return TMatris(rows, TMatrisRow(cols, 0.0L)); }

}  // namespace

// Only the row count changes: rows appended here are empty until SetMatrixCols gives them length.
void SetMatrixRows(TMatris& m, int rows) {
  RequireNonNegativeSize(rows);
  m.resize(rows);
}

void SetMatrixCols(TMatris& m, int cols) {
  RequireNonNegativeSize(cols);
  for (TMatrisRow& row : m) row.resize(cols, 0.0L);
}

void SetMatrixSize(TMatris& m, int rows, int cols) {
  // Both sizes are checked before anything is resized, so a negative column count leaves m
  // unchanged.
  RequireNonNegativeSize(rows);
  RequireNonNegativeSize(cols);
  SetMatrixRows(m, rows);
  SetMatrixCols(m, cols);
}

int MatrixRowCount(const TMatris& m) { return RowCount(m); }
int MatrixColCount(const TMatris& m) { return ColCount(m); }

void MatrixMultiply(const TMatris& a, const TMatris& b, TMatris& c) {
  RequireRectangular(a);
  RequireRectangular(b);
  if (ColCount(a) != RowCount(b)) {
    throw RangeError(
        "Matris çarpımı için boyutlar uyumsuz: birinci matrisin sütun sayısı ikincinin satır "
        "sayısına eşit olmalıdır");
  }
  const int n = RowCount(a);
  const int inner = ColCount(a);
  const int m = ColCount(b);
  // For example, a 2 × 3 times a 3 × 4 gives a 2 × 4, each element the sum of 3 products.
  TMatris result = Zeros(n, m);
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      long double sum = 0.0L;
      for (int k = 0; k < inner; ++k) sum += a[i][k] * b[k][j];
      result[i][j] = sum;
    }
  }
  // An overflow to infinity in any sum throws here, before c is assigned.
  RequireFinite(result);
  c = std::move(result);
}

void MatrixTranspose(const TMatris& a, TMatris& t) {
  RequireRectangular(a);
  const int rows = RowCount(a);
  const int cols = ColCount(a);
  // A matrix with rows but no columns gives Zeros(0, rows), which is a matrix with no rows.
  TMatris result = Zeros(cols, rows);
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < cols; ++j) result[j][i] = a[i][j];
  }
  t = std::move(result);
}

void MatrixMinor(const TMatris& a, int row, int col, TMatris& minor) {
  RequireSquare(a);
  RequireIndex(a, row, col);
  const int n = RowCount(a);
  TMatris result;
  // Here n ≥ 1, because RequireIndex has rejected the empty matrix.
  result.reserve(n - 1);
  for (int i = 0; i < n; ++i) {
    if (i == row) continue;
    TMatrisRow& target = result.emplace_back();
    target.reserve(n - 1);
    for (int j = 0; j < n; ++j) {
      if (j != col) target.push_back(a[i][j]);
    }
  }
  minor = std::move(result);
}

long double MatrixCofactor(const TMatris& a, int row, int col) {
  TMatris minor;
  MatrixMinor(a, row, col, minor);
  // For example, (0, 1) gives −1 and (1, 1) gives +1.
  const long double sign = (row + col) % 2 == 0 ? 1.0L : -1.0L;
  return sign * MatrixDeterminant(minor);
}

long double MatrixDeterminant(const TMatris& a) {
  RequireSquare(a);
  const int n = RowCount(a);
  if (n == 0) return 0.0L;
  if (n == 1) return RequireFinite(a[0][0]);
  if (n == 2) return RequireFinite(a[0][0] * a[1][1] - a[1][0] * a[0][1]);
  long double sum = 0.0L;
  for (int j = 0; j < n; ++j) {
    // Only an exact zero skips the recursive minor.
    if (a[0][j] == 0.0L) continue;
    // Each cofactor forms an (n − 1) minor and recurses down to the 2 × 2 formula: a 4 × 4 needs
    // four 3 × 3 determinants, each needing three 2 × 2 determinants.
    sum += a[0][j] * MatrixCofactor(a, 0, j);
  }
  return RequireFinite(sum);
}

void MatrixInverse(const TMatris& a, TMatris& r) {
  RequireSquare(a);
  const int n = RowCount(a);
  // Returns before the determinant is taken, since a 0 × 0 determinant is 0 and would throw.
  if (n == 0) {
    r.clear();
    return;
  }
  const long double determinant = MatrixDeterminant(a);
  // The test is exact, so a nearly singular matrix goes on; any non-finite quotient is caught at
  // the final check.
  if (determinant == 0.0L) {
    throw DivisionByZeroError("Sıfıra bölme: matrisin determinantı sıfır, tersi alınamaz");
  }
  TMatris result = Zeros(n, n);
  if (n == 1) {
    // The cofactor of a 1 × 1 matrix is the determinant of an empty one, which the
    // expansion takes as 0; the adjugate of (a) is (1).
    result[0][0] = 1.0L / determinant;
  } else {
    TMatris transposed;
    // Cofactor (i, j) of aᵀ equals cofactor (j, i) of a, so the loop fills the adjugate directly.
    MatrixTranspose(a, transposed);
    for (int i = 0; i < n; ++i) {
      for (int j = 0; j < n; ++j) result[i][j] = MatrixCofactor(transposed, i, j) / determinant;
    }
  }
  RequireFinite(result);
  r = std::move(result);
}

void KroneckerProduct(const TMatris& a, const TMatris& b, TMatris& k) {
  // Every RangeError or ArithmeticError raised inside is rethrown as a plain Error with the same
  // text.
  try {
    RequireRectangular(a);
    RequireRectangular(b);
    const int p = RowCount(a);
    const int q = ColCount(a);
    const int s = RowCount(b);
    const int t = ColCount(b);
    TMatris result = Zeros(p * s, q * t);
    for (int i = 0; i < p; ++i) {
      for (int j = 0; j < q; ++j) {
        for (int c = 0; c < s; ++c) {
          // Block (i, j) starts at row i·s and column j·t. For example, with s = t = 2,
          // a(1,0)·b(1,1) lands at (3, 1).
          for (int d = 0; d < t; ++d) result[i * s + c][j * t + d] = a[i][j] * b[c][d];
        }
      }
    }
    RequireFinite(result);
    k = std::move(result);
  } catch (const std::exception& error) {
    throw Error(error.what());
  }
}

}  // namespace revevora
