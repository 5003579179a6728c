/*
 * Ends the run by throwing a ProgramEnd, and collects the output failures and refused files noted
 * on the way. The notes live in lists shared by the whole program, which callers read back through
 * the accessors or, for the screen, through TakeOutputNotices. Text for standard error passes
 * through EscapedControls in WriteErrorLine. Running out of memory has two routes:
 * MemoryFailureStop writes through the installed writer and throws, while
 * WriteMemoryFailureWithoutConsole writes straight to the descriptors and returns.
 */
#include "base/program_end.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "base/real_types.h"

namespace {
// Null until SetStopLineWriter is called; MemoryFailureStop then throws without showing its lines.
StopLineWriter stopLineWriter = nullptr;
std::vector<std::string> outputFailures;
std::vector<std::string> refusedFiles;
// Index of the first failure TakeOutputNotices has not yet returned. It goes back to 0 whenever
// the list is emptied, or later failures would be passed over.
std::size_t outputFailuresShown = 0;

constexpr ExitCodeText kExitCodes[] = {
    {ExitCode::Normal, "the normal end (N at the closing question), or an empty data file name"},
    {ExitCode::InputEnded, "the keys ran out while the program waited for one"},
    {ExitCode::Usage, "the command line was not understood"},
    {ExitCode::DataStop, "a data stop: a field that is not a number, too many records, categories or groups"},
    {ExitCode::NotADictionary, "the dictionary file named is not a dictionary"},
    {ExitCode::SingularMatrix, "the log-rank test matrix is singular (the report so far is kept)"},
    {ExitCode::MemoryFailure, "the storage the program needs could not be had"},
    {ExitCode::OutputFailed,
     "an output file (export, plot, key record, dictionary) could not be written (the rest of the run is kept)"},
    {ExitCode::OutputLost, "standard output could not be written, so the transcript is incomplete"},
    {ExitCode::AnalysisStop, "an answer of the analysis file was refused, or a question it does not answer has no default"},
};
}  // namespace

std::span<const ExitCodeText> ExitCodeTexts() { return kExitCodes; }

// A throw, not exit(), so the destructors on the way up to the handler run.
void EndProgram(int exitCode, std::string what) { throw ProgramEnd{exitCode, std::move(what)}; }

void EndProgramOnFile(int exitCode, std::string line) { throw ProgramEnd{exitCode, std::move(line), true}; }

void NoteOutputFailure(std::string what) { outputFailures.push_back(std::move(what)); }
const std::vector<std::string>& OutputFailures() { return outputFailures; }
void ClearOutputFailures() {
  outputFailures.clear();
  outputFailuresShown = 0;
  refusedFiles.clear();
}

void NoteRefusedFile(std::string what) { refusedFiles.push_back(std::move(what)); }
const std::vector<std::string>& RefusedFiles() { return refusedFiles; }

namespace {

// The length of the UTF-8 character at the start of `text`, 0 when it is
// not one (a stray byte, an overlong or cut-off form, a C1 control).
std::size_t Utf8CharacterLength(std::string_view text) {
  // Plain char may be signed, which would make bytes from 0x80 up negative and spoil the range
  // tests.
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  // Reads the first byte unchecked, so the text must not be empty.
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  char32_t code = 0;
  // Leads C0 and C1 could only begin overlong forms, and those above F4 only codes past 0x10FFFF.
  // For C3 A9 the lead leaves 3, and the loop makes it 3 * 64 + 0x29 = 0xE9.
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, code = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, code = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, code = lead & 0x07;
  else return 0;
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
    code = (code << 6) | (byte(i) & 0x3F);
  }
  // E0 80 80 passes the byte tests but decodes to 0, below 0x800, and is refused here.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool c1 = code >= 0x80 && code <= 0x9F;
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  if (overlong || c1 || surrogate || code > 0x10FFFF) return 0;
  return length;
}

}  // namespace

std::string EscapedControls(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text.front());
    std::size_t length = 1;
    if (byte >= 0x20 && byte < 0x7F) {
      out += text.front();
    } else if (byte == 0) {
      out += "\\0";
    } else if (byte >= 0x80 && (length = Utf8CharacterLength(text)) > 0) {
      out.append(text.substr(0, length));
    } else {
      static constexpr char kHex[] = "0123456789abcdef";
      // Utf8CharacterLength may have set the length to 0, and removing no byte would repeat this
      // loop without end.
      length = 1;
      // Two digits are written for each byte, so an escape byte, 0x1B, becomes \x1b.
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
    text.remove_prefix(length);
  }
  return out;
}

void WriteErrorLine(std::string_view what, bool withProgramName) {
  const std::string line =
      (withProgramName ? std::string(ProgramName()) + ": " : std::string()) + EscapedControls(what) + "\n";
  std::string_view rest = line;
  while (!rest.empty()) {
    // A write may take only part of the line, so the rest is offered again. An interrupted call is
    // repeated; any other failure gives up.
    const ssize_t written = write(STDERR_FILENO, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
}

std::string TakeOutputNotices() {
  std::string notices;
  // Only the counter moves on: the failures stay listed for OutputFailures.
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
  // The lines go out before the throw, while the writer's console is still in place.
  if (stopLineWriter) {
    for (const char* line : kMemoryFailureLines) stopLineWriter(line);
  }
  EndProgram(ExitCode::MemoryFailure, kMemoryFailureWhat);
}

void WriteMemoryFailureWithoutConsole() {
  int fd = STDOUT_FILENO;
  // The descriptor is captured by reference, so setting fd to standard error below redirects the
  // later calls.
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
