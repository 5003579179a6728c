// The chi-square upper tail: the power series of the incomplete gamma
// function with the closed form of the gamma function at half-integers.
// Expressions are evaluated as ExprReal and rounded to WorkReal where stored.
#include "estimation/chi_square.h"

namespace {

const WorkReal SeriesBound = WorkReal(1.0E-8);

// 1 + x/(df+2) + x^2/((df+2)(df+4)) + ..., up to and including the first
// term below the bound; the terms shrink once the divisor exceeds x.
WorkReal SeriesSum(WorkReal x, int df) {
  WorkReal sum = 1;
  WorkReal term = 1;
  WorkReal f = df;
  do {
    f = WorkReal(ExprReal(f) + ExprReal(2));
    term = WorkReal(ExprReal(term) * ExprReal(x) / ExprReal(f));
    sum = WorkReal(ExprReal(sum) + ExprReal(term));
  } while (!(term < SeriesBound));
  return sum;
}

// 1*3*5*...*df for odd df, 2*4*...*df for even df.
WorkReal DoubleFactorial(int df) {
  int i = df % 2 == 1 ? 1 : 2;
  WorkReal d = i;
  while (i < df) {
    i = i + 2;
    d = WorkReal(ExprReal(d) * ExprReal(i));
  }
  return d;
}

WorkReal LeadingFactor(WorkReal x, int df) {
  ExprReal lnX = Ln(ExprReal(x));
  ExprReal half = ExprReal(x) / ExprReal(2);
  if (df % 2 == 1) {
    ExprReal root = Sqrt(ExprReal(ExprReal(2) / ExprReal(x)) / Pi());
    return WorkReal(root * Exp(ExprReal(ExprReal(df + 1) / ExprReal(2)) * lnX - half));
  }
  return WorkReal(Exp(ExprReal(ExprReal(df) / ExprReal(2)) * lnX - half));
}

}  // namespace

WorkReal ChiSquareUpperTail(WorkReal x, int df) {
  if (x > WorkReal(32.0)) return 0;
  // A positive definite matrix gives no negative statistic, but rounding on
  // a nearly singular one can; the logarithm below is meant for x above 0.
  if (!(x > WorkReal(0))) return 1;
  WorkReal sum = SeriesSum(x, df);
  WorkReal d = DoubleFactorial(df);
  WorkReal r = LeadingFactor(x, df);
  return WorkReal(ExprReal(1) - ExprReal(r) * ExprReal(sum) / ExprReal(d));
}
