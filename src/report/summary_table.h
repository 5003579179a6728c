// The summary of all groups: counts, percentages and failure density rates.
#pragma once

#include "estimation/summary_counts.h"

void WriteSummaryTable(const SummaryCounts& counts);
