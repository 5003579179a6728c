// The 75th, 50th and 25th quantile estimates under a group's table.
#pragma once

#include <cstdint>

#include "run/analysis_state.h"

// The group's failures in position order: the time of each and the
// estimate just after it, entries 1 to k.
struct FailureList {
  std::int16_t k = 0;
  CaseColumn<StoredReal> time;
  CaseColumn<StoredReal> survival;
};

void WriteQuantileBlock(const FailureList& failures);
