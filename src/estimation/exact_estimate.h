// The product-limit estimate as exact arithmetic gives it: the product of
// the failures' ratios (r - 1)/r held as the powers of the primes that
// divide its numerators and denominators, so that a factor costs a few
// steps however many came before; whole numbers are made of it only to
// compare it with a level.
#pragma once

#include <cstdint>
#include <vector>

// A whole number in base 2^32 digits, least significant first, with no
// leading zero digit; it grows as its products need.
struct WholeNumber {
  std::vector<std::uint32_t> digit;
  int used = 0;
};

struct ExactEstimate {
  // S = the product over the primes p of p^exponent[p]; the list reaches
  // the largest number of cases at risk seen so far.
  std::vector<std::int32_t> exponent;
  bool zero = false;  // a failure of the last case at risk
};

// S = 1, before the first failure.
void StartExactEstimate(ExactEstimate& s);
// S times (r - 1)/r for a failure with r cases at risk (r >= 1).
void MultiplyExactEstimate(ExactEstimate& s, int r);
// Whether S is at or below quarters / 4.
bool ExactEstimateAtOrBelow(const ExactEstimate& s, int quarters);
