// The 75th, 50th and 25th quantile estimates under a group's table.
#pragma once

#include "console/report_channel.h"
#include "estimation/product_limit_estimates.h"

// Writes the found levels; nothing when none was found.
void WriteQuantileBlock(ReportPager& pager, const QuantileEstimates& quantiles);
