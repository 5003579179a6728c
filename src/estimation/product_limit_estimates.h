// The records of one group's product-limit table: the estimate S(t) and its
// Greenwood standard error at every case, the quantiles found from them and
// the rows at the user's chosen times. The values are those the report
// prints, before any rounding for print.
#pragma once

#include <vector>

#include "base/case_table.h"
#include "base/real_types.h"
#include "base/run_settings.h"

constexpr int QuantileLevels = 3;

// The level p(m) of m = 1 to 3 (0.75, 0.5, 0.25) in quarters.
constexpr int LevelQuarters(int m) { return 4 - m; }

// The estimates at one case of the group, in the analysis order.
struct ProductLimitRow {
  StoredReal time = 0;
  bool censored = false;
  StoredReal survival = 0;   // S just after the case (a censored case keeps the one before)
  StoredReal error = 0;      // Greenwood's standard error of S
  StoredReal greenwood = 0;  // the Greenwood sum V behind it
  int failures = 0;          // cumulative failure count up to and including the case
  int casesAfter = 0;        // the group's cases after this one
  StoredReal id = 0;
};

// The 75th, 50th and 25th quantiles, m = 1 to 3: the time of the first
// failure whose estimate is at or below the level. Looked for only in a
// group of more than one case.
struct QuantileEstimates {
  bool found[QuantileLevels + 1] = {};
  StoredReal time[QuantileLevels + 1] = {};
  int failure[QuantileLevels + 1] = {};  // which failure of the group, from 1
};

// The curve read off at one chosen time: the last case at or before it, or,
// before the group's first time, S 1 with the whole group at risk and no case.
struct ChosenTimeRow {
  StoredReal chosenTime = 0;
  bool beforeFirstTime = false;
  StoredReal time = 0;  // the row case's time (the chosen time when there is none)
  bool censored = false;
  StoredReal survival = 0;
  StoredReal error = 0;
  int failures = 0;  // the group's failures up to the chosen time
  int casesAfter = 0;  // the group's cases after it
  StoredReal id = 0;
};

struct ProductLimitEstimates {
  std::vector<ProductLimitRow> rows;
  QuantileEstimates quantiles;
  // One per chosen time, in the order entered, when only chosen times are printed.
  std::vector<ChosenTimeRow> chosenTimeRows;
};

// The estimates of the group at positions first to last of the case table,
// with the rows at the chosen times when `settings` lists only those.
// Reserves three working columns for the call; a failed reservation ends
// the run with the memory message.
ProductLimitEstimates ComputeProductLimitEstimates(const CaseTable& cases, int first, int last,
                                                   const RunSettings& settings);

// The quantiles from the group's failures: their times and exact estimates
// come from the rows.
QuantileEstimates FindQuantileEstimates(const std::vector<ProductLimitRow>& rows);

// The rows at the chosen times 1 to count, from the group's rows.
std::vector<ChosenTimeRow> ComputeChosenTimeRows(const std::vector<ProductLimitRow>& rows,
                                                 const StoredReal chosenTimes[], int count);
