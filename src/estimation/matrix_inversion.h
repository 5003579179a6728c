// The small matrices of the k-sample tests: Gauss-Jordan inversion with
// full pivoting and the quadratic form of a score vector.
#pragma once

#include "base/real_types.h"

// Storage for orders 1 to 6; an operation of order n uses the leading block.
constexpr int MatrixLimit = 6;

// A square matrix indexed from 1: A(row, column).
struct TestMatrix {
  WorkReal cell[MatrixLimit + 1][MatrixLimit + 1] = {};
  WorkReal& operator()(int row, int column) { return cell[row][column]; }
  const WorkReal& operator()(int row, int column) const { return cell[row][column]; }
};

// A vector indexed from 1.
struct TestVector {
  WorkReal entry[MatrixLimit + 1] = {};
  WorkReal& operator()(int i) { return entry[i]; }
  const WorkReal& operator()(int i) const { return entry[i]; }
};

// Replaces the leading n by n block of `a` by its inverse and returns the
// determinant. Returns exactly 0 when no pivot of magnitude 1E-34 or more
// remains (or the product of the pivots underflows); `a` is then left as
// the elimination left it.
WorkReal InvertMatrix(int n, TestMatrix& a);

// The sum over s of u(s) times the sum over j of A(s,j) u(j).
WorkReal QuadraticForm(TestVector u, const TestMatrix& a, int n);
