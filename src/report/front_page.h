// The report's front page: the data set, the roles, the grouping, the
// restriction, the run characteristics and the four counts of cases.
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
};

// The front page of the report of `settings`, `caseCount` cases used.
void WriteFrontPage(ReportPager& pager, const RunSettings& settings, int caseCount, const PassCounts& counts);
