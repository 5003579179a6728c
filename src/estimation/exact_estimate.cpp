// Whole numbers of any size, but only what the estimate needs of them:
// multiplying by a small factor and comparing.
#include "estimation/exact_estimate.h"

#include <memory>

namespace {

static_assert(MaxCases < (1 << 13) && 13 * MaxCases + 2 < 32 * 2048,
              "a whole number must hold 4 times MaxCases factors of at most MaxCases");

// The smallest prime factor of every n from 2 to MaxCases.
struct PrimeFactors {
  std::array<std::int16_t, MaxCases + 1> smallest{};
  PrimeFactors() {
    for (int n = 2; n <= MaxCases; ++n) {
      if (smallest[n] != 0) continue;
      for (int m = n; m <= MaxCases; m += n) {
        if (smallest[m] == 0) smallest[m] = static_cast<std::int16_t>(n);
      }
    }
  }
};

const PrimeFactors& Factors() {
  static const PrimeFactors factors;
  return factors;
}

// exponent[p] += sign for every prime factor p of n, with its multiplicity.
void AddFactors(ExactEstimate& s, int n, int sign) {
  const PrimeFactors& factors = Factors();
  while (n > 1) {
    const int p = factors.smallest[n];
    s.exponent[p] += sign;
    n /= p;
  }
}

void SetWhole(WholeNumber& x, std::uint32_t value) {
  x.used = value == 0 ? 0 : 1;
  x.digit[0] = value;
}

void MultiplyWhole(WholeNumber& x, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < x.used; ++i) {
    std::uint64_t product = std::uint64_t(x.digit[i]) * factor + carry;
    x.digit[i] = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) x.digit[x.used++] = static_cast<std::uint32_t>(carry);
  while (x.used > 0 && x.digit[x.used - 1] == 0) --x.used;
}

// x times p^count, in factors that fit in 32 bits.
void MultiplyPower(WholeNumber& x, std::uint32_t p, int count) {
  std::uint64_t factor = 1;
  for (int i = 0; i < count; ++i) {
    if (factor * p > 0xFFFFFFFFu) {
      MultiplyWhole(x, static_cast<std::uint32_t>(factor));
      factor = 1;
    }
    factor *= p;
  }
  if (factor != 1) MultiplyWhole(x, static_cast<std::uint32_t>(factor));
}

// Negative, zero or positive as x is less than, equal to or greater than y.
int CompareWhole(const WholeNumber& x, const WholeNumber& y) {
  if (x.used != y.used) return x.used < y.used ? -1 : 1;
  for (int i = x.used - 1; i >= 0; --i) {
    if (x.digit[i] != y.digit[i]) return x.digit[i] < y.digit[i] ? -1 : 1;
  }
  return 0;
}

}  // namespace

void StartExactEstimate(ExactEstimate& s) {
  s.exponent.fill(0);
  s.zero = false;
}

void MultiplyExactEstimate(ExactEstimate& s, int r) {
  AddFactors(s, r - 1, +1);
  AddFactors(s, r, -1);
  if (r == 1) s.zero = true;
}

bool ExactEstimateAtOrBelow(const ExactEstimate& s, int quarters) {
  if (s.zero) return true;
  // 4 times the numerator against quarters times the denominator, both
  // reduced to lowest terms; too large for the stack together.
  auto numerator = std::make_unique<WholeNumber>();
  auto level = std::make_unique<WholeNumber>();
  SetWhole(*numerator, 4);
  SetWhole(*level, static_cast<std::uint32_t>(quarters));
  for (int p = 2; p <= MaxCases; ++p) {
    if (s.exponent[p] > 0) MultiplyPower(*numerator, static_cast<std::uint32_t>(p), s.exponent[p]);
    if (s.exponent[p] < 0) MultiplyPower(*level, static_cast<std::uint32_t>(p), -s.exponent[p]);
  }
  return CompareWhole(*numerator, *level) <= 0;
}
