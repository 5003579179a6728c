// The per-group report: product-limit tables, quantiles, mean survival
// times, and the summary table.
#pragma once

#include "console/report_channel.h"
#include "estimation/analysis_result.h"

void WriteGroupAnalyses(ReportPager& pager, const AnalysisResult& result);
