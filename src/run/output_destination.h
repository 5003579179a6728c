// The report destination: the screen, the printer or a text file. A file
// that cannot be created or written is never a silent loss: the user is
// told and asked for another name, and the whole report is written there.
#pragma once

#include <string>

#include "base/run_settings.h"
#include "console/report_channel.h"

// The destination question of the run options; sets outputDestination,
// outputName and replaceOutputFile. `plotFile` names the file this pass's
// plot is written to ("" for none), kept as plotFileOfPass: the warning
// that a plot is not saved beside a report file is then followed by where
// it is, here and when a file is asked for again.
void AskOutputDestination(RunSettings& settings, const std::string& plotFile = {});
// Opens the report on the destination once the data are read; a file that
// cannot be opened is asked for again, and the new answer kept in `settings`.
void OpenReport(ReportPager& pager, RunSettings& settings);
// Ends the report of one analysis (form feed or MORE box) and closes it:
// a file is completed, the printer receives the job. A destination that
// fails is replaced by one the user names, kept in `settings`.
void FinishReport(ReportPager& pager, RunSettings& settings);
