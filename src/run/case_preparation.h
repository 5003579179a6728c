// The part of a pass's data preparation that follows the dialogs: the data
// read into the case table, the groups formed, the cases put in analysis
// order, the report opened and its front page written.
#pragma once

// False, after telling the user why, when there is nothing to analyse in
// this pass: the data file could not be read, no case was stored, or the
// selected categories hold no case. The report is then not opened.
[[nodiscard]] bool PrepareCases();
