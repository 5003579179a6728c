// The product-limit table of one group as the report shows it: a heading
// and a row per case (or per chosen time), then the quantile block.
#pragma once

#include <string>

#include "estimation/product_limit_estimates.h"

void WriteProductLimitHeading(const std::string& label);

// Writes the group's table from its estimates, with its quantile block.
void WriteProductLimitTable(const std::string& label, const ProductLimitEstimates& estimates);
