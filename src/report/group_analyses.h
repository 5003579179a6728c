// The per-group report: product-limit tables, quantiles, mean survival
// times, and the summary table.
#pragma once

#include "estimation/analysis_result.h"

void WriteGroupAnalyses(const AnalysisResult& result);
