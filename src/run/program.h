// The program's start-up, its analysis loop and its program-wide stops.
#pragma once

class ConsoleDevice;

// Runs the whole program on `device`, from setting up the screen to the
// last answer; returns the exit code (ExitCode of base/program_end.h) after
// writing the line of a stop with an error to standard error.
int RunProgram(ConsoleDevice& device);

void RunAnalysisLoop();

// Runs at every end: puts back the cursor shape found at start-up.
void ExitHandler();
