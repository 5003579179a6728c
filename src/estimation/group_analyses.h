// The per-group report: product-limit tables, quantiles, mean survival
// times, and the summary table.
#pragma once

#include <cstdint>
#include <string_view>

#include "run/real_types.h"

void WriteGroupAnalyses();

// The mean survival time of the group at positions first to last limited
// to T (at most the time at last), with its standard error, as one row
// headed by the 10-character label.
void WriteMeanSurvivalRow(std::string_view label, std::int16_t first, std::int16_t last,
                          StoredReal limit);
