// The summary of all groups: counts, percentages and failure density rates.
#pragma once

#include "console/report_channel.h"
#include "estimation/summary_counts.h"

void WriteSummaryTable(ReportPager& pager, const SummaryCounts& counts);
