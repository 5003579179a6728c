// The numbers a figure of the survival curves shows beside the curves: the
// round ticks of its time axis, the cases at risk under each tick and the
// text of the log-rank P-value.
#pragma once

#include <string>
#include <vector>

#include "estimation/product_limit_estimates.h"

// The ticks of a time axis from 0: a step of 1, 2, 2.5 or 5 times a power
// of 10, the smallest that covers `maximum` in at most `maxIntervals`
// steps, so that about 5 to 8 ticks show for 7 intervals. The last tick
// is at or beyond `maximum`.
struct TimeTicks {
  double step = 1;
  int decimals = 0;  // the decimals every tick label needs
  std::vector<double> values;
};
TimeTicks RoundTimeTicks(double maximum, int maxIntervals);
// A tick's label: its value with the decimals of the step.
std::string TickLabel(const TimeTicks& ticks, int index);

// The group's cases at risk at each tick: those whose time is at or after
// it, from the rows of its product-limit table.
std::vector<int> CasesAtRisk(const std::vector<ProductLimitRow>& rows, const std::vector<double>& ticks);

// "Log-rank p = 0.0123": three significant digits, "p < 0.0001" below that.
std::string LogRankPText(double pValue);
