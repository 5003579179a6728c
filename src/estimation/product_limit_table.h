// The product-limit table of one group: the Kaplan-Meier estimate and its
// Greenwood standard error at every case, and the rows that show them.
#pragma once

#include <cstdint>
#include <string>

void WriteProductLimitHeading(const std::string& label);

// Fills caseSurvival for positions first to last and writes the group's
// table with its quantile block.
void WriteProductLimitTable(const std::string& label, std::int16_t n, std::int16_t first,
                            std::int16_t last);
