// The section that --more-statistics adds to each pass's report after the
// test block: the quantiles' confidence limits and the Nelson-Aalen
// estimate of each group, every k-sample test of the table of weights with
// the log-rank's observed and expected failures, the trend tests, the
// pairwise comparisons and the stratified tests.
#pragma once

#include "console/report_channel.h"
#include "estimation/analysis_result.h"

// Writes the section on pages of its own, starting a new one; nothing when
// the further statistics were not computed.
void WriteAdditionalStatistics(ReportPager& pager, const AnalysisResult& result);
