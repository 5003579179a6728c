// The 75th, 50th and 25th quantile estimates under a group's table.
#pragma once

#include <cstdint>

#include "run/analysis_state.h"

constexpr int QuantileLevels = 3;

// The level p(m) of m = 1 to 3 (0.75, 0.5, 0.25) in quarters.
constexpr int LevelQuarters(int m) { return 4 - m; }

// The group's failures in position order: the time of each and the
// estimate just after it, entries 1 to k; and for each level the entry of
// the first failure whose exact estimate is at or below it (0 for none).
struct FailureList {
  std::int16_t k = 0;
  CaseColumn<StoredReal> time;
  CaseColumn<StoredReal> survival;
  std::int16_t levelReached[QuantileLevels + 1] = {};
};

void WriteQuantileBlock(const FailureList& failures);
