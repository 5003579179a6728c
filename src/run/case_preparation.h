// The part of a pass's data preparation that follows the dialogs: the data
// read into the case table, the groups formed, the cases put in analysis
// order, the report opened and its front page written.
#pragma once

#include "base/analysis_state.h"

// What a pass's data reading found, beside the case table: the front
// page's counts and how the groups were formed.
struct PassCounts {
  int recordsRead = 0;
  int invalidTimes = 0;
  GroupMode groupMode = GroupMode::None;
  int missingValues = 0;  // records of an imported file left out for a missing value
};

// False, after telling the user why, when there is nothing to analyse in
// this pass: the data file could not be read, no case was stored, or the
// selected categories hold no case. The report is then not opened.
// `counts` receives what the front page counts and the group mode.
[[nodiscard]] bool PrepareCases(PassCounts& counts);
