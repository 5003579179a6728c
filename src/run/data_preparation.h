// One pass's data preparation: the dialogs, the data file read into the
// case table, the groups, the analysis order, the report opened and its
// front page written.
#pragma once

#include "run/case_preparation.h"

// False when the pass has nothing to analyse (the user has been told why):
// the analyses are skipped and the pass goes on to its closing question.
// `counts` receives the front page's counts of the pass.
[[nodiscard]] bool PrepareData(bool sameFile, PassCounts& counts);
