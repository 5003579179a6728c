// The report's front page: the data set, the roles, the grouping, the
// restriction, the run characteristics and the four counts of cases.
#pragma once

#include <cstdint>

#include "run/real_types.h"

// groupMode is 'R', 'C', 'S', 'A', or any other character when no group
// question was asked; relationOperator '1' to '6', or '0' for none.
void WriteFrontPage(std::int16_t idVariable, std::int16_t timeVariable, std::int16_t responseVariable,
                    std::int16_t groupVariable, std::int16_t restrictionVariable,
                    StoredReal restrictionValue, std::int16_t invalidTimes, std::int16_t recordsRead,
                    char groupMode, char relationOperator);
