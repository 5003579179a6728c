// The records of the k-sample tests: the log-rank (Cox-Mantel) and the
// generalized Wilcoxon (Breslow) statistics with their degrees of freedom,
// P-values, and whether the matrix of each could not be inverted.
#pragma once

#include <cstdint>

#include "base/analysis_state.h"

struct TestStatisticResult {
  bool computed = false;  // the Wilcoxon test is not reached after a singular log-rank matrix
  bool singular = false;  // no statistic: the matrix had no inverse
  WorkReal statistic = 0;
  int df = 0;
  WorkReal pValue = 0;
};

struct TestStatisticResults {
  TestStatisticResult logRank;
  TestStatisticResult wilcoxon;
};

// The tests for 2 to 6 groups in the analysis order. Reserves its working
// store for the call; a failed reservation ends the run with the memory
// message.
TestStatisticResults ComputeTestStatistics();

// A statistic with df degrees of freedom and its chi-square P-value.
TestStatisticResult TestStatisticOf(WorkReal statistic, int df);

// Sorts entries 1 to n of `times` ascending, each flag moving with its time.
void SortTimesAndFlags(CaseColumn<StoredReal>& times, CaseColumn<std::uint8_t>& flags, int n);
