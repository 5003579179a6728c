// The test block that closes the report of two or more groups.
#pragma once

#include <string_view>

#include "console/report_channel.h"
#include "estimation/test_statistic_results.h"

// Writes the block from the results; a singular Wilcoxon matrix also shows
// the message on the console. A singular log-rank matrix has no block: the
// analysis loop ends the run on it before this is called.
void WriteTestStatistics(ReportPager& pager, const TestStatisticResults& results);

// One line of the block: the label, the statistic with its degrees of
// freedom and P-value, or the word SINGULAR where the matrix had no inverse.
void WriteTestStatisticLine(ReportPager& pager, std::string_view label, const TestStatisticResult& result);

// "ERROR - MATRIX IS SINGULAR" with the bell, on the console.
void ShowSingularMessage();
