// Gauss-Jordan inversion in place with full pivoting, and the quadratic
// form that turns a score vector and an inverted variance matrix into a
// test statistic. Expressions are evaluated as ExprReal and rounded to
// WorkReal where they are stored.
#include "estimation/matrix_inversion.h"

#include <utility>

namespace {

// An absolute bound, not one relative to the size of the elements.
const WorkReal SmallestPivot = WorkReal(1.0E-34);

struct PivotRecord {
  int row[MatrixLimit + 1] = {};
  int column[MatrixLimit + 1] = {};
  int mark[MatrixLimit + 1] = {};  // 1 once the column has been a pivot column
};

// The largest remaining element in magnitude, the first in row-then-column
// order among equals; false when it is below the bound.
bool FindPivot(int n, const TestMatrix& a, const PivotRecord& record, int& row, int& column) {
  WorkReal largest = 0;
  for (int j = 1; j <= n; ++j) {
    if (record.mark[j] == 1) continue;
    for (int k = 1; k <= n; ++k) {
      if (record.mark[k] == 1) continue;
      if (Abs(ExprReal(a(j, k))) > ExprReal(largest)) {
        row = j;
        column = k;
        largest = WorkReal(Abs(ExprReal(a(j, k))));
      }
    }
  }
  return !(largest < SmallestPivot);
}

// Divides the pivot row by the pivot and clears the pivot column elsewhere.
void Eliminate(int n, TestMatrix& a, int c, WorkReal& determinant) {
  WorkReal pivot = a(c, c);
  determinant = WorkReal(ExprReal(determinant) * ExprReal(pivot));
  a(c, c) = 1;
  for (int q = 1; q <= n; ++q) a(c, q) = WorkReal(ExprReal(a(c, q)) / ExprReal(pivot));
  for (int l = 1; l <= n; ++l) {
    if (l == c) continue;
    WorkReal t = a(l, c);
    a(l, c) = 0;
    for (int q = 1; q <= n; ++q) a(l, q) = WorkReal(ExprReal(a(l, q)) - ExprReal(a(c, q)) * ExprReal(t));
  }
}

// Undoes the row interchanges as column interchanges, last step first;
// returns how many there were.
int Unscramble(int n, TestMatrix& a, const PivotRecord& record) {
  int interchanges = 0;
  for (int i = n; i >= 1; --i) {
    if (record.row[i] == record.column[i]) continue;
    for (int k = 1; k <= n; ++k) std::swap(a(k, record.row[i]), a(k, record.column[i]));
    ++interchanges;
  }
  return interchanges;
}

}  // namespace

WorkReal InvertMatrix(int n, TestMatrix& a) {
  WorkReal determinant = 1;
  PivotRecord record;
  for (int i = 1; i <= n && determinant != WorkReal(0); ++i) {
    int row = 0;
    int column = 0;
    if (!FindPivot(n, a, record, row, column)) {
      determinant = 0;
      break;
    }
    record.mark[column] += 1;
    record.row[i] = row;
    record.column[i] = column;
    if (row != column) {
      for (int k = 1; k <= n; ++k) std::swap(a(row, k), a(column, k));
    }
    Eliminate(n, a, column, determinant);
  }
  if (determinant == WorkReal(0)) return determinant;
  if (Unscramble(n, a, record) % 2 == 1) determinant = -determinant;
  return determinant;
}

WorkReal QuadraticForm(TestVector u, const TestMatrix& a, int n) {
  TestVector y;
  for (int s = 1; s <= n; ++s) {
    y(s) = 0;
    for (int j = 1; j <= n; ++j) y(s) = WorkReal(ExprReal(y(s)) + ExprReal(u(j)) * ExprReal(a(s, j)));
  }
  WorkReal result = 0;
  for (int s = 1; s <= n; ++s) result = WorkReal(ExprReal(result) + ExprReal(y(s)) * ExprReal(u(s)));
  return result;
}
