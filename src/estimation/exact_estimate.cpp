// Whole numbers of any size, but only what the estimate needs of them:
// multiplying by a small factor and comparing.
#include "estimation/exact_estimate.h"

#include <algorithm>

#include "base/analysis_state.h"

namespace {

static_assert(MaxCases < (1 << 13) && 13 * MaxCases + 2 < 32 * 2048,
              "a whole number must hold 4 times MaxCases factors of at most MaxCases");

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
  SetWhole(s.quartersNumerator, 4);
  SetWhole(s.denominator, 1);
}

void MultiplyExactEstimate(ExactEstimate& s, int r) {
  MultiplyWhole(s.quartersNumerator, static_cast<std::uint32_t>(r - 1));
  MultiplyWhole(s.denominator, static_cast<std::uint32_t>(r));
}

bool ExactEstimateAtOrBelow(const ExactEstimate& s, int quarters) {
  WholeNumber level;
  level.used = s.denominator.used;
  std::copy_n(s.denominator.digit.begin(), level.used, level.digit.begin());
  MultiplyWhole(level, static_cast<std::uint32_t>(quarters));
  return CompareWhole(s.quartersNumerator, level) <= 0;
}
