// The part of a pass's data preparation that follows the dialogs: the data
// read into the case table, the groups formed, the cases put in analysis
// order, the report opened and its front page written.
#pragma once

#include "base/case_table.h"
#include "base/run_settings.h"
#include "run/imported_data.h"
#include "console/report_channel.h"
#include "report/front_page.h"

// False, after telling the user why, when there is nothing to analyse in
// this pass: the data file could not be read, no case was stored, or the
// selected categories hold no case. The report is then not opened.
// `counts` receives what the front page counts and the group mode. The
// report's destination, asked again when its file cannot be opened, is
// kept in `settings`.
[[nodiscard]] bool PrepareCases(RunSettings& settings, ImportedData& imported, CaseTable& cases, ReportPager& pager,
                                PassCounts& counts);
