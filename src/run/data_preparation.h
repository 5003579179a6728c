// One pass's data preparation: the dialogs, the data file read into the
// case table, the groups, the analysis order, the report opened and its
// front page written.
#pragma once

// False when the pass has nothing to analyse (the user has been told why):
// the analyses are skipped and the pass goes on to its closing question.
[[nodiscard]] bool PrepareData(bool sameFile);
