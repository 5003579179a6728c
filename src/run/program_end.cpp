/*
 * Ends the run by throwing ProgramEnd, so destructors run on the way up. MemoryFailureStop sends
 * its lines to the installed writer before that throw and shows nothing while none is installed.
 * WriteMemoryFailureWithoutConsole needs no writer and returns to its caller.
 */
#include "run/program_end.h"

#include <unistd.h>

#include <cstring>

namespace {
StopLineWriter stopLineWriter = nullptr;
}

void EndProgram(int exitCode) { throw ProgramEnd{exitCode}; }

void SetStopLineWriter(StopLineWriter writer) { stopLineWriter = writer; }

namespace {

// With the empty lines before and after it.
constexpr const char* kMemoryFailureLines[] = {
    "",
    "Failure to run was due to the limited amount of memory available.",
    "This version of VERTAL requires at least 512 Kbytes of RAM.",
    "It is also possible that DOS-resident programs are causing the problem.",
    "Try re-running VERTAL after booting the computer with a DOS",
    "system diskette in drive A.",
    "",
    ""};

}  // namespace

void MemoryFailureStop() {
  if (stopLineWriter) {
    for (const char* line : kMemoryFailureLines) stopLineWriter(line);
  }
  EndProgram(0);
}

void WriteMemoryFailureWithoutConsole() {
  auto put = [](const char* text, std::size_t size) {
    while (size > 0) {
      // One call may take only part of the text, so the loop sends the remaining bytes.
      ssize_t written = write(STDOUT_FILENO, text, size);
      if (written <= 0) return;
      text += written;
      size -= static_cast<std::size_t>(written);
    }
  };
  for (const char* line : kMemoryFailureLines) {
    put(line, std::strlen(line));
    put("\n", 1);
  }
}
