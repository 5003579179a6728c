// The program's own ends. Every stop with a message ends the run through
// EndProgram, which unwinds to main; main restores the terminal and exits.
// Every layer may end the run here, the console and below included.
#pragma once

#include <string_view>

struct ProgramEnd {
  int exitCode;
};

[[noreturn]] void EndProgram(int exitCode = 0);

// How a stop below the console writes its message: one line and its line
// end at a time. The console installs it when it is attached; until then
// such a message is not shown.
using StopLineWriter = void (*)(std::string_view line);
void SetStopLineWriter(StopLineWriter writer);

// The memory message and the end of the run: where every reservation that
// yields no block ends.
[[noreturn]] void MemoryFailureStop();

// The same message written straight to standard output, for a start too
// short of memory to set up the console; allocates nothing.
void WriteMemoryFailureWithoutConsole();
