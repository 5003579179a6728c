// The k-sample tests: log-rank and generalized Wilcoxon (Breslow).
#pragma once

#include <cstdint>
#include <string_view>

#include "run/analysis_state.h"

// Writes the test block for 2 to 6 groups in the analysis order. A singular
// log-rank matrix closes the report, shows the message and ends the program.
void WriteTestStatistics();

// One line of the block: the label, the statistic with its degrees of
// freedom and P-value, or the word SINGULAR where the matrix had no inverse.
void WriteTestStatisticLine(std::string_view label, WorkReal statistic, int df, bool singular);

// Sorts entries 1 to n of `times` ascending, each flag moving with its time.
void SortTimesAndFlags(CaseColumn<StoredReal>& times, CaseColumn<std::uint8_t>& flags, int n);
