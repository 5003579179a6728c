// The quantile estimates: for each level, the time of the first failure
// whose estimate is at or below it, the first failure included. A level is
// reached where the exact product of the ratios reaches it, not the stored
// one: the stored product rounds at every factor and can end a hair above a
// level it equals, and no fixed tolerance tells such a hit from a true near
// miss in a group of 5000 cases. A running product in doubles decides every
// failure that lies clearly on one side of a level; one that lies within
// its rounding of a level is decided by the product again in quadruple
// precision, and only one within that product's rounding (in practice a
// level the fraction equals, whose factors then mostly cancel) on the
// exact fraction, whose whole numbers grow with the factors that do not.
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

#if defined(__SIZEOF_FLOAT128__)
using WideReal = __float128;
// 2 * 10^7 factors rounded at 2^-113 each: within 4e-27, relatively.
constexpr double kWideUndecided = 1e-25;
#else
using WideReal = long double;
constexpr double kWideUndecided = kUndecided;  // no wider type: the exact fraction decides
#endif

// The same side, from the product of the failures of rows up to `last`
// formed again in the wider type.
int WideSideOfLevel(const std::vector<ProductLimitRow>& rows, const ProductLimitRow& last, int quarters) {
  WideReal product = 1;
  for (const ProductLimitRow& row : rows) {
    if (!row.censored) product = product * WideReal(row.casesAfter) / WideReal(row.casesAfter + 1);
    if (&row == &last) break;
  }
  const WideReal level = WideReal(quarters) / 4;
  if (product < level * (1 - WideReal(kWideUndecided))) return -1;
  if (product > level * (1 + WideReal(kWideUndecided))) return 1;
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
      int side = SideOfLevel(product, LevelQuarters(m));
      if (side == 0) side = WideSideOfLevel(rows, row, LevelQuarters(m));
      if (side > 0 || (side == 0 && !ExactEstimateAtOrBelow(*exact, LevelQuarters(m)))) break;
      quantiles.found[m] = true;
      quantiles.time[m] = row.time;
      quantiles.failure[m] = k;
      ++m;
    }
  }
  return quantiles;
}
