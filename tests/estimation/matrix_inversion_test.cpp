/*
 * Checks an in-place matrix inversion that also returns the determinant, and the quadratic form of
 * a vector and a matrix. Matrices are written as zero-based rows and copied into the one-based
 * type; the rows stay untouched, so the inverse can be multiplied by its original. A determinant
 * of exactly 0 is the sign of a singular matrix, and the tests cover where that begins and which
 * entries must survive it.
 */
#include "estimation/matrix_inversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Rows = std::vector<std::vector<double>>;

// Rows must be square, since the row count also bounds the columns. Only the leading block is
// filled.
TestMatrix MatrixOf(const Rows& rows) {
  TestMatrix a;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows.size(); ++c) a(int(r + 1), int(c + 1)) = WorkReal(rows[r][c]);
  }
  return a;
}

double At(const TestMatrix& a, int r, int c) { return static_cast<double>(ToLongDouble(a(r, c))); }

// Tolerance of a product entry for the build's working precision.
double Tolerance() { return RealBits == 87 ? 1e-13 : 1e-10; }

// In the inversion test a determinant of 0 means that the expected value is worked out from the
// rows instead.
struct InversionCase {
  const char* name;
  Rows rows;
  double determinant;
};

TEST(InvertMatrix, InverseTimesOriginalIsTheIdentityAndTheDeterminantHasItsSign) {
  const InversionCase cases[] = {
      {"1x1", {{4}}, 4},
      {"swap", {{0, 1}, {1, 0}}, -1},
      {"largest off the diagonal", {{0, 2, 1}, {1, 0, 0}, {3, 1, 2}}, -3},
      {"cyclic permutation", {{0, 0, 5}, {2, 0, 0}, {0, 3, 0}}, 30},
      {"variance-like", {{1.172398, -0.4, 0.1}, {-0.4, 2.5, -0.7}, {0.1, -0.7, 0.9}}, 0},
      {"order 5, all interchanges",
       {{0, 0, 0, 0, 9}, {0, 0, 0, 8, 1}, {0, 0, 7, 1, 0}, {0, 6, 1, 0, 0}, {5, 1, 0, 0, 0}},
       9.0 * 8 * 7 * 6 * 5},
  };
  for (const InversionCase& c : cases) {
    int n = int(c.rows.size());
    TestMatrix a = MatrixOf(c.rows);
    WorkReal determinant = InvertMatrix(n, a);
    for (int r = 1; r <= n; ++r) {
      for (int k = 1; k <= n; ++k) {
        double sum = 0;
        // The inverse has replaced the matrix in a, so the left factor comes from the case's rows.
        for (int j = 1; j <= n; ++j) sum += c.rows[r - 1][j - 1] * At(a, j, k);
        EXPECT_NEAR(sum, r == k ? 1.0 : 0.0, Tolerance()) << c.name << " at " << r << "," << k;
      }
    }
    double expected = c.determinant;
    // For the variance-like matrix this gives 2.06342 - 0.116 + 0.003, about 1.9504.
    if (expected == 0) {  // the symmetric one: by cofactors
      const Rows& m = c.rows;
      expected = m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
                 m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
                 m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    }
    // The tolerance scales with the determinant, which runs from -3 to 15120 here.
    EXPECT_NEAR(static_cast<double>(ToLongDouble(determinant)), expected, Tolerance() * std::fabs(expected))
        << c.name;
  }
}

TEST(InvertMatrix, SingularMatricesGiveExactlyZero) {
  const InversionCase cases[] = {
      {"all zero 1x1", {{0}}, 0},
      {"all zero 3x3", {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, 0},
      {"row and column 2 zero", {{2, 0, 1}, {0, 0, 0}, {1, 0, 3}}, 0},
      {"row and column 1 zero", {{0, 0, 0, 0}, {0, 4, 1, 2}, {0, 1, 3, 1}, {0, 2, 1, 5}}, 0},
      {"1x1 below the bound", {{9.9e-35}}, 0},
      {"1x1 negative below the bound", {{-9.9e-35}}, 0},
  };
  for (const InversionCase& c : cases) {
    int n = int(c.rows.size());
    TestMatrix a = MatrixOf(c.rows);
    EXPECT_EQ(InvertMatrix(n, a), WorkReal(0)) << c.name;
  }
}

TEST(InvertMatrix, AllZeroMatrixIsLeftUnchanged) {
  // The matrix is inverted without being filled, so this relies on a new TestMatrix holding zeros.
  TestMatrix a;
  a(4, 4) = 7;  // outside the leading block of order 3
  EXPECT_EQ(InvertMatrix(3, a), WorkReal(0));
  for (int r = 1; r <= 3; ++r)
    for (int k = 1; k <= 3; ++k) EXPECT_EQ(a(r, k), WorkReal(0));
  EXPECT_EQ(a(4, 4), WorkReal(7));
}

TEST(InvertMatrix, ZeroRowAndColumnAreNeverTouched) {
  TestMatrix a = MatrixOf({{2, 0, 1}, {0, 0, 0}, {1, 0, 3}});
  EXPECT_EQ(InvertMatrix(3, a), WorkReal(0));
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(a(2, k), WorkReal(0));
    EXPECT_EQ(a(k, 2), WorkReal(0));
  }
}

// The bound applies to the magnitude and lies between 9.9e-35, which counts as singular with
// either sign, and 2e-34, which must still be inverted to about 5e33.
TEST(InvertMatrix, OneByOneAtTheBound) {
  TestMatrix a = MatrixOf({{2e-34}});
  WorkReal determinant = InvertMatrix(1, a);
  EXPECT_EQ(determinant, WorkReal(2e-34));
  EXPECT_NEAR(At(a, 1, 1) * 2e-34, 1.0, 1e-10);
}

TEST(InvertMatrix, DeterminantUnderflowEndsTheElimination) {
  // Both pivots pass the bound; their product is below the 48-bit real's
  // range but well inside the double's.
  TestMatrix a = MatrixOf({{1e-30, 0}, {0, 1e-30}});
  WorkReal determinant = InvertMatrix(2, a);
  // With 48-bit reals 1e-30 * 1e-30 becomes 0, so the matrix is reported singular. Elsewhere both
  // checks allow a relative error of 1e-12.
  if (RealBits == 48) {
    EXPECT_EQ(determinant, WorkReal(0));
  } else {
    EXPECT_NEAR(static_cast<double>(determinant), 1e-60, 1e-72);
    EXPECT_NEAR(At(a, 1, 1), 1e30, 1e18);
  }
}

// Every entry is a multiple of 0.5, so the sums are exact in binary and can be compared without a
// tolerance.
TEST(QuadraticForm, SumOfScoreTimesMatrixTimesScore) {
  TestMatrix a = MatrixOf({{2, 1, 0}, {1, 3, 0.5}, {0, 0.5, 4}});
  TestVector u;
  u(1) = 1;
  u(2) = 2;
  u(3) = -1;
  // 1*(2+2) + 2*(1+6-0.5) + (-1)*(1-4) = 4 + 13 + 3
  EXPECT_EQ(QuadraticForm(u, a, 3), WorkReal(20));
  EXPECT_EQ(QuadraticForm(u, a, 1), WorkReal(2));  // only the leading block
}

}  // namespace
