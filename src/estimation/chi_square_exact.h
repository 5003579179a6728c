// The chi-square upper tail to full double precision, for the exports and
// the additional statistics: the report keeps its own routine and digits.
#pragma once

// The probability that a chi-square variable with df degrees of freedom
// (at least 1) exceeds x: 1 for x of 0 or less, the regularized upper
// incomplete gamma function Q(df / 2, x / 2) otherwise, accurate to a few
// units in the last place down to the smallest doubles.
double ChiSquareUpperTailExact(double x, int df);
