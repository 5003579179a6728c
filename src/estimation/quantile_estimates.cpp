// The quantile estimates: for each level, the time of the first failure
// whose estimate is at or below it, the first failure included. A level is
// reached where the exact product of the ratios reaches it, not the stored
// one: the stored product rounds at every factor and can end a hair above a
// level it equals, and no fixed tolerance tells such a hit from a true near
// miss in a group of 5000 cases.
#include "estimation/exact_estimate.h"
#include "estimation/product_limit_estimates.h"

QuantileEstimates FindQuantileEstimates(const std::vector<ProductLimitRow>& rows) {
  QuantileEstimates quantiles;
  ExactEstimate exact;
  StartExactEstimate(exact);
  int m = 1;
  int k = 0;
  for (const ProductLimitRow& row : rows) {
    if (row.censored) continue;
    ++k;
    if (m > QuantileLevels) break;
    MultiplyExactEstimate(exact, row.atRisk + 1);
    while (m <= QuantileLevels && ExactEstimateAtOrBelow(exact, LevelQuarters(m))) {
      quantiles.found[m] = true;
      quantiles.time[m] = row.time;
      quantiles.failure[m] = k;
      ++m;
    }
  }
  return quantiles;
}
