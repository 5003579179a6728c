// The k-sample tests: log-rank and generalized Wilcoxon (Breslow).
#pragma once

#include <cstdint>

#include "run/analysis_state.h"

// Writes the test block for 2 to 6 groups in the analysis order. A singular
// log-rank matrix closes the report, shows the message and ends the program.
void WriteTestStatistics();

// Sorts entries 1 to n of `times` ascending, each flag moving with its time.
void SortTimesAndFlags(CaseColumn<StoredReal>& times, CaseColumn<std::uint8_t>& flags, int n);
