#include "base/program_end.h"

#include <unistd.h>

#include <cstring>
#include <utility>

#include "base/real_types.h"

namespace {
StopLineWriter stopLineWriter = nullptr;
std::vector<std::string> outputFailures;
std::size_t outputFailuresShown = 0;

constexpr ExitCodeText kExitCodes[] = {
    {ExitCode::Normal, "the normal end (N at the closing question), or an empty data file name"},
    {ExitCode::InputEnded, "the keys ran out while the program waited for one"},
    {ExitCode::Usage, "the command line was not understood"},
    {ExitCode::DataStop, "a data stop: a field that is not a number, too many records, categories or groups"},
    {ExitCode::NotADictionary, "the dictionary file named is not a dictionary"},
    {ExitCode::SingularMatrix, "the log-rank test matrix is singular (the report so far is kept)"},
    {ExitCode::MemoryFailure, "the storage the program needs could not be had"},
    {ExitCode::OutputFailed, "a file named on the command line could not be written (the rest of the run is kept)"},
};
}  // namespace

std::span<const ExitCodeText> ExitCodeTexts() { return kExitCodes; }

void EndProgram(int exitCode, std::string what) { throw ProgramEnd{exitCode, std::move(what)}; }

void NoteOutputFailure(std::string what) { outputFailures.push_back(std::move(what)); }
const std::vector<std::string>& OutputFailures() { return outputFailures; }
void ClearOutputFailures() {
  outputFailures.clear();
  outputFailuresShown = 0;
}

std::string TakeOutputNotices() {
  std::string notices;
  for (; outputFailuresShown < outputFailures.size(); ++outputFailuresShown) {
    notices += outputFailures[outputFailuresShown] + "\n";
  }
  return notices;
}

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

constexpr const char* kMemoryFailureWhat = "out of memory: a storage reservation could not be satisfied";

}  // namespace

void MemoryFailureStop() {
  if (stopLineWriter) {
    for (const char* line : kMemoryFailureLines) stopLineWriter(line);
  }
  EndProgram(ExitCode::MemoryFailure, kMemoryFailureWhat);
}

void WriteMemoryFailureWithoutConsole() {
  int fd = STDOUT_FILENO;
  auto put = [&fd](const char* text, std::size_t size) {
    while (size > 0) {
      ssize_t written = write(fd, text, size);
      if (written <= 0) return;
      text += written;
      size -= static_cast<std::size_t>(written);
    }
  };
  for (const char* line : kMemoryFailureLines) {
    put(line, std::strlen(line));
    put("\n", 1);
  }
  fd = STDERR_FILENO;
  const std::string_view name = ProgramName();
  put(name.data(), name.size());
  put(": ", 2);
  put(kMemoryFailureWhat, std::strlen(kMemoryFailureWhat));
  put("\n", 1);
}
