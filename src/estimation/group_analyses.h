// The per-group report: product-limit tables, quantiles, mean survival
// times, and the summary table.
#pragma once

void WriteGroupAnalyses();
