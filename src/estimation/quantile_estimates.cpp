// The quantile estimates: for each level, the time of the first failure
// whose estimate is at or below it, the first failure included. A level is
// reached where the exact product of the ratios reaches it, not the stored
// one: the stored product rounds at every factor and can end a hair above a
// level it equals, and no fixed tolerance tells such a hit from a true near
// miss in a group of 5000 cases. A running product in doubles decides every
// failure that lies clearly on one side of a level; only one that lies
// within its rounding of a level is decided on the exact fraction.
#include <memory>

#include "base/case_table.h"
#include "estimation/exact_estimate.h"
#include "estimation/product_limit_estimates.h"

namespace {

// The double product of at most LargestCaseCapacity (10^7) factors
// (r - 1)/r, each rounded twice, is within 2 * 10^7 * 2^-53 (about 2.2e-9)
// of the exact one, relatively; a factor moves it by at least 10^-7, so no
// more than one failure a level falls within this margin.
constexpr double kUndecided = 1e-8;
static_assert(LargestCaseCapacity <= 10000000, "the margin holds for at most 10^7 factors");

// -1, 0 or 1: the running product is surely below the level, too near it
// to tell, or surely above it.
int SideOfLevel(double product, int quarters) {
  const double level = quarters / 4.0;
  if (product < level * (1 - kUndecided)) return -1;
  if (product > level * (1 + kUndecided)) return 1;
  return 0;
}

}  // namespace

QuantileEstimates FindQuantileEstimates(const std::vector<ProductLimitRow>& rows) {
  QuantileEstimates quantiles;
  auto exact = std::make_unique<ExactEstimate>();
  StartExactEstimate(*exact);
  double product = 1;
  int m = 1;
  int k = 0;
  for (const ProductLimitRow& row : rows) {
    if (row.censored) continue;
    ++k;
    if (m > QuantileLevels) break;
    const int r = row.casesAfter + 1;
    MultiplyExactEstimate(*exact, r);
    product = product * (r - 1) / r;
    while (m <= QuantileLevels) {
      const int side = SideOfLevel(product, LevelQuarters(m));
      if (side > 0 || (side == 0 && !ExactEstimateAtOrBelow(*exact, LevelQuarters(m)))) break;
      quantiles.found[m] = true;
      quantiles.time[m] = row.time;
      quantiles.failure[m] = k;
      ++m;
    }
  }
  return quantiles;
}
