// The dialogs that define a data set and a run. Each starts from the
// answers it is given, offered as its defaults, and returns the new ones.
#pragma once

#include "base/run_settings.h"
#include "run/imported_data.h"

// The data file and its variable list; the roles are cleared. A file
// read as it comes leaves its table in `imported`.
RunSettings DefineDataFile(RunSettings settings, ImportedData& imported);
// The roles, the case selection and the run options of one pass;
// `sameFile` for every pass after the first on the same data file;
// `plotFile` is where the pass's plot will be written, "" for nowhere.
RunSettings DefineRunOptions(RunSettings settings, bool sameFile, ImportedData& imported,
                             const std::string& plotFile);
