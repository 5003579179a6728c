// The report's front page: the data set, the roles, the grouping, the
// restriction, the run characteristics and the four counts of cases (five
// when records of a file read as it comes were left out for a missing
// value).
#pragma once

#include "base/case_table.h"
#include "base/run_settings.h"
#include "console/report_channel.h"

// What a pass's data reading found, beside the case table: the front
// page's counts and how the groups were formed.
struct PassCounts {
  int recordsRead = 0;
  int invalidTimes = 0;
  GroupMode groupMode = GroupMode::None;
  int missingValues = 0;  // records of an imported file left out for a missing value
};

// The front page of the report of `settings`, `caseCount` cases used.
void WriteFrontPage(ReportPager& pager, const RunSettings& settings, int caseCount, const PassCounts& counts);
