// The report destination: the screen, the printer or a text file. A file
// that cannot be created or written is never a silent loss: the user is
// told and asked for another name, and the whole report is written there.
#pragma once

#include <string>

// The destination question of the run options; sets outputDestination,
// outputName and pageLength. `plotFile` names the file this pass's plot is
// written to ("" for none): the warning that a plot is not saved beside a
// report file is then followed by where it is.
void AskOutputDestination(const std::string& plotFile = {});
// Opens the report on the destination once the data are read.
void OpenReport();
// Ends the report of one analysis (form feed or MORE box) and closes it:
// a file is completed, the printer receives the job.
void FinishReport();
