// The program's start-up, its analysis loop and its program-wide stops.
#pragma once

#include "base/case_table.h"

class ConsoleDevice;
class PlannedAnswers;

// Runs the whole program on `device`, from setting up the screen to the
// last answer, with the analysis file's answers `planned` (null: none)
// installed as the run's answer source; returns the exit code (ExitCode of base/program_end.h) after
// writing the line of a stop with an error to standard error.
int RunProgram(ConsoleDevice& device, PlannedAnswers* planned = nullptr);

// The passes of one run over the case table reserved for it.
void RunAnalysisLoop(CaseTable& cases, PlannedAnswers* planned);

// Runs at every end: puts back the cursor shape found at start-up.
void ExitHandler();
