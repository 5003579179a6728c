// Tick steps, counts at risk and the P-value's text of the figure.
#include "plot/figure_scale.h"

#include <cmath>
#include <cstdio>

#include "base/real_types.h"

namespace {

// The step's mantissas, ascending; 2.5 is the only one that needs a
// decimal more than its power of 10.
constexpr double kMantissas[] = {1, 2, 2.5, 5};

double AsDouble(StoredReal value) { return static_cast<double>(ToLongDouble(value)); }

}  // namespace

TimeTicks RoundTimeTicks(double maximum, int maxIntervals) {
  if (!(maximum > 0) || !std::isfinite(maximum)) maximum = 1;
  if (maxIntervals < 1) maxIntervals = 1;
  // The power of 10 below the smallest step that could do.
  int power = static_cast<int>(std::floor(std::log10(maximum / maxIntervals))) - 1;
  TimeTicks ticks;
  for (;; ++power) {
    for (double mantissa : kMantissas) {
      const double step = mantissa * std::pow(10.0, power);
      const double intervals = std::ceil(maximum / step * (1 - 1e-12));
      if (intervals > maxIntervals) continue;
      ticks.step = step;
      ticks.decimals = std::max(0, (mantissa == 2.5 ? 1 : 0) - power);
      for (int i = 0; i <= static_cast<int>(intervals); ++i) ticks.values.push_back(i * step);
      return ticks;
    }
  }
}

std::string TickLabel(const TimeTicks& ticks, int index) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", ticks.decimals, ticks.values[static_cast<std::size_t>(index)]);
  return text;
}

std::vector<int> CasesAtRisk(const std::vector<ProductLimitRow>& rows, const std::vector<double>& ticks) {
  std::vector<int> counts;
  for (double tick : ticks) {
    int atRisk = 0;
    for (const ProductLimitRow& row : rows) atRisk += AsDouble(row.time) >= tick ? 1 : 0;
    counts.push_back(atRisk);
  }
  return counts;
}

std::string LogRankPText(double pValue) {
  if (pValue < 0.0001) return "Log-rank p < 0.0001";
  char text[32];
  // %#.3g keeps the trailing zeros of three digits and, from 0.0001 up,
  // never turns to an exponent.
  std::snprintf(text, sizeof text, "%#.3g", pValue);
  return std::string("Log-rank p = ") + text;
}
