// The dialogs that define a data set and a run. Each starts from the
// answers it is given, offered as its defaults, and returns the new ones.
#pragma once

#include "base/run_settings.h"

// The data file and its variable list; the roles are cleared.
RunSettings DefineDataFile(RunSettings settings);
// The roles, the case selection and the run options of one pass;
// `sameFile` for every pass after the first on the same data file.
RunSettings DefineRunOptions(RunSettings settings, bool sameFile);
