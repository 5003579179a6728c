// The program's start-up, its analysis loop and its program-wide stops.
#pragma once

class ConsoleDevice;

// Runs the whole program on `device`, from setting up the screen to the
// last answer; returns the exit code (0 on every end of the program's own,
// 1 when the keys ran out while a key was awaited).
int RunProgram(ConsoleDevice& device);

void RunAnalysisLoop();

// Runs at every end: puts back the cursor shape found at start-up.
void ExitHandler();
