// The product-limit table read off at the user's chosen times.
#pragma once

#include <vector>

#include "console/report_channel.h"
#include "estimation/product_limit_estimates.h"
#include "report/product_limit_rows.h"

// One row per chosen time, in the order entered.
void WriteChosenTimeRows(ReportPager& pager, const std::vector<ChosenTimeRow>& rows, const TableWidths& widths = {});
