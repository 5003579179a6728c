// The product-limit table of one group as the report shows it: a heading
// and a row per case (or per chosen time), then the quantile block.
#pragma once

#include <string>

#include "base/run_settings.h"
#include "console/report_channel.h"
#include "estimation/product_limit_estimates.h"
#include "report/product_limit_rows.h"

void WriteProductLimitHeading(ReportPager& pager, const std::string& label, const std::string& timePeriod,
                              const TableWidths& widths = {});

// Writes the group's table from its estimates, with its quantile block.
// `aligned`: every column as wide as its widest value (a run of more cases
// than the default limit); else a value too wide widens its own row alone.
void WriteProductLimitTable(ReportPager& pager, const RunSettings& settings, const std::string& label,
                            const ProductLimitEstimates& estimates, bool aligned = false);
