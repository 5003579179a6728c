// The report's front page: the data set, the roles, the grouping, the
// restriction, the run characteristics and the four counts of cases (five
// when records of a file read as it comes were left out for a missing
// value: `missingValues` above 0).
#pragma once

#include <cstdint>

#include "base/analysis_state.h"

void WriteFrontPage(std::int16_t idVariable, std::int16_t timeVariable, std::int16_t responseVariable,
                    std::int16_t groupVariable, std::int16_t restrictionVariable,
                    StoredReal restrictionValue, std::int16_t invalidTimes, std::int16_t recordsRead,
                    GroupMode groupMode, Relation relationOperator, int missingValues = 0);
