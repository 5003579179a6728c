// The per-group report: product-limit tables, quantiles, mean survival
// times, and the summary table.
#pragma once

#include <string_view>

#include "estimation/analysis_result.h"

void WriteGroupAnalyses(const AnalysisResult& result);

// One row of the mean survival time block, headed by the 10-character label.
void WriteMeanSurvivalRow(std::string_view label, const MeanSurvivalRow& row);
