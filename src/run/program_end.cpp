#include "run/program_end.h"

namespace {
StopLineWriter stopLineWriter = nullptr;
}

void EndProgram(int exitCode) { throw ProgramEnd{exitCode}; }

void SetStopLineWriter(StopLineWriter writer) { stopLineWriter = writer; }

void MemoryFailureStop() {
  if (stopLineWriter) {
    for (const char* line : {"", "Failure to run was due to the limited amount of memory available.",
                             "This version of VERTAL requires at least 512 Kbytes of RAM.",
                             "It is also possible that DOS-resident programs are causing the problem.",
                             "Try re-running VERTAL after booting the computer with a DOS",
                             "system diskette in drive A.", "", ""}) {
      stopLineWriter(line);
    }
  }
  EndProgram(0);
}
