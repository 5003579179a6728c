// The product-limit estimate as exact arithmetic gives it: the product of
// the failures' ratios (r - 1)/r held as the powers of the primes that
// divide its numerators and denominators, so that a factor costs a few
// steps however many came before; whole numbers are made of it only to
// compare it with a level.
#pragma once

#include <array>
#include <cstdint>

#include "base/case_table.h"

// A whole number in base 2^32 digits, least significant first, with no
// leading zero digit. 2048 digits hold the largest numerator: 4 times a
// product of at most MaxCases factors below 2^13.
struct WholeNumber {
  std::array<std::uint32_t, 2048> digit;
  int used = 0;
};

struct ExactEstimate {
  // S = the product over the primes p <= MaxCases of p^exponent[p].
  std::array<std::int32_t, MaxCases + 1> exponent;
  bool zero = false;  // a failure of the last case at risk
};

// S = 1, before the first failure.
void StartExactEstimate(ExactEstimate& s);
// S times (r - 1)/r for a failure with r cases at risk (1 <= r <= MaxCases).
void MultiplyExactEstimate(ExactEstimate& s, int r);
// Whether S is at or below quarters / 4.
bool ExactEstimateAtOrBelow(const ExactEstimate& s, int quarters);
