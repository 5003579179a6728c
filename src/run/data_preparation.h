// One pass's data preparation: the dialogs, the data file read into the
// case table, the groups, the analysis order, the report opened and its
// front page written.
#pragma once

#include <string>

void PrepareData(bool sameFile);
