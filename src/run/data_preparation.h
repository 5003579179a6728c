// One pass's data preparation: the dialogs, the data file read into the
// case table, the groups, the analysis order, the report opened and its
// front page written.
#pragma once

#include "run/case_preparation.h"

// The dialogs of a pass: the data set on the first one (not `sameFile`),
// the offer to save a dictionary, the run options. Returns the answers,
// the last pass's being the defaults; `imported` keeps the data file's
// table from the pass that named it; `plotFile` is where the pass's plot
// will be written, "" for nowhere.
RunSettings AskPassSettings(RunSettings settings, bool sameFile, ImportedData& imported,
                            const std::string& plotFile);

// The dialogs, then the cases. False when the pass has nothing to analyse
// (the user has been told why): the analyses are skipped and the pass goes
// on to its closing question. `counts` receives the front page's counts.
[[nodiscard]] bool PrepareData(bool sameFile, RunSettings& settings, ImportedData& imported, const std::string& plotFile,
                               CaseTable& cases, ReportPager& pager, PassCounts& counts);
