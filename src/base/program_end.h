// The program's own ends. Every stop with a message ends the run through
// EndProgram, which unwinds to main; main restores the terminal, writes the
// stop's one line to standard error and exits with the stop's code.
// Every layer may end the run here, the console and below included.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

// One code a kind of end, so that a script can tell a failed run from a
// good one and one failure from another.
namespace ExitCode {
constexpr int Normal = 0;          // N at the closing question, or an empty data file name
constexpr int InputEnded = 1;      // the keys ran out while one was awaited
constexpr int Usage = 2;           // the command line was not understood
constexpr int DataStop = 3;        // a field not a number, too many records, categories or groups
constexpr int NotADictionary = 4;  // the named dictionary file is not one
constexpr int SingularMatrix = 5;  // the log-rank test matrix is singular
constexpr int MemoryFailure = 6;   // storage ran out
constexpr int OutputFailed = 7;    // an output file (export, plot, key record, dictionary) could not be written
constexpr int OutputLost = 8;      // standard output could not be written: the transcript is incomplete
constexpr int AnalysisStop = 9;    // an analysis file's answer was refused, or one it lacks had to be given
}  // namespace ExitCode

struct ExitCodeText {
  int code;
  std::string_view meaning;
};
// Every exit code with its meaning, in the order of the codes.
std::span<const ExitCodeText> ExitCodeTexts();

struct ProgramEnd {
  int exitCode;
  std::string what;  // for standard error: what happened and where; empty on a chosen end
  // The line names its own file first (FILE: KEY: why) and is written without the program's name.
  bool namesFile = false;
};

// Ends the run. `what` is the stop's line for standard error, without the
// program's name or a line end.
[[noreturn]] void EndProgram(int exitCode = ExitCode::Normal, std::string what = {});
// Ends the run on a file's fault: `line` starts with the file's name.
[[noreturn]] void EndProgramOnFile(int exitCode, std::string line);

// An output file that could not be written (an export, a plot file, the
// key record, a dictionary): its line is written to standard error at the
// end, and a run that would have ended normally ends with
// ExitCode::OutputFailed.
void NoteOutputFailure(std::string what);
const std::vector<std::string>& OutputFailures();
void ClearOutputFailures();
// A file name refused at a question (a link, a device) or a file that
// could not be opened, the user then asked again: its line is written to
// standard error at the end, the exit code unchanged.
void NoteRefusedFile(std::string what);
const std::vector<std::string>& RefusedFiles();

// `text` with every control byte, and every byte that is not part of a
// UTF-8 character, written as \xNN (NUL as \0), so that a text from outside
// (a field, a file name) cannot act on the terminal it is shown on.
std::string EscapedControls(std::string_view text);
// One line on standard error: the program's name, `what` with its
// control bytes escaped, a line end; written whatever standard output is.
void WriteErrorLine(std::string_view what, bool withProgramName = true);
// The failures noted since the last call, one line each, for the screen.
std::string TakeOutputNotices();

// How a stop below the console writes its message: one line and its line
// end at a time. The console installs it when it is attached; until then
// such a message is not shown.
using StopLineWriter = void (*)(std::string_view line);
void SetStopLineWriter(StopLineWriter writer);

// The memory message and the end of the run: where every reservation that
// yields no block ends.
[[noreturn]] void MemoryFailureStop();

// The same message written straight to standard output, and its line to
// standard error, for a start too short of memory to set up the console;
// allocates nothing.
void WriteMemoryFailureWithoutConsole();
