// The program's own ends. Every stop with a message ends the run through
// EndProgram, which unwinds to main; main restores the terminal and exits.
#pragma once

struct ProgramEnd {
  int exitCode;
};

[[noreturn]] void EndProgram(int exitCode = 0);
