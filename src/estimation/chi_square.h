// The chi-square upper tail probability of the k-sample tests.
#pragma once

#include "base/real_types.h"

// The probability that a chi-square variable with df degrees of freedom
// (at least 1) exceeds x: exactly 1 for x of 0 or less, exactly 0 above 32.
// Not clamped: rounding may leave it slightly outside 0 to 1 near either end.
WorkReal ChiSquareUpperTail(WorkReal x, int df);
