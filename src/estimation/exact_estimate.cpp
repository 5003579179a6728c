// Whole numbers of any size, but only what the estimate needs of them:
// multiplying by a small factor and comparing.
#include "estimation/exact_estimate.h"

#include <algorithm>
#include <memory>

namespace {

// The smallest prime factor of every n from 2 to the largest asked for,
// sieved again (to twice the size) when a larger n comes.
struct PrimeFactors {
  std::vector<std::int32_t> smallest;
  void Cover(int n) {
    if (static_cast<std::size_t>(n) < smallest.size()) return;
    const int top = std::max(2 * n, 5000);
    smallest.assign(static_cast<std::size_t>(top) + 1, 0);
    for (int p = 2; p <= top; ++p) {
      if (smallest[p] != 0) continue;
      for (int m = p; m <= top; m += p) {
        if (smallest[m] == 0) smallest[m] = p;
      }
    }
  }
};

PrimeFactors& Factors() {
  static PrimeFactors factors;
  return factors;
}

// exponent[p] += sign for every prime factor p of n, with its multiplicity.
void AddFactors(ExactEstimate& s, int n, int sign) {
  PrimeFactors& factors = Factors();
  factors.Cover(n);
  if (s.exponent.size() <= static_cast<std::size_t>(n)) s.exponent.resize(static_cast<std::size_t>(n) + 1, 0);
  while (n > 1) {
    const int p = factors.smallest[n];
    s.exponent[p] += sign;
    n /= p;
  }
}

void SetWhole(WholeNumber& x, std::uint32_t value) {
  x.used = value == 0 ? 0 : 1;
  x.digit.assign(1, value);
}

void MultiplyWhole(WholeNumber& x, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (int i = 0; i < x.used; ++i) {
    std::uint64_t product = std::uint64_t(x.digit[i]) * factor + carry;
    x.digit[i] = static_cast<std::uint32_t>(product);
    carry = product >> 32;
  }
  if (carry != 0) {
    if (x.digit.size() <= static_cast<std::size_t>(x.used)) x.digit.resize(2 * x.digit.size() + 1);
    x.digit[x.used++] = static_cast<std::uint32_t>(carry);
  }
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
  s.exponent.assign(s.exponent.size(), 0);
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
  // reduced to lowest terms.
  auto numerator = std::make_unique<WholeNumber>();
  auto level = std::make_unique<WholeNumber>();
  SetWhole(*numerator, 4);
  SetWhole(*level, static_cast<std::uint32_t>(quarters));
  const int top = static_cast<int>(s.exponent.size()) - 1;
  for (int p = 2; p <= top; ++p) {
    if (s.exponent[p] > 0) MultiplyPower(*numerator, static_cast<std::uint32_t>(p), s.exponent[p]);
    if (s.exponent[p] < 0) MultiplyPower(*level, static_cast<std::uint32_t>(p), -s.exponent[p]);
  }
  return CompareWhole(*numerator, *level) <= 0;
}
