// Print jobs on a Linux system: the spooler, a configured command or a
// redirect file, and a kept file whenever the printer cannot be reached.
#include "console/printer.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "console/console.h"
#include "console/formatting.h"
#include "console/output_file.h"
#include "console/output_system.h"
#include "console/status_boxes.h"

namespace {

// The highest number tried for a kept file; it also keeps the "%03d" names at exactly three
// digits.
constexpr int kMostNumberedFiles = 999;

// An unset variable and one set to nothing both come back as empty text, so callers test only for
// empty.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The number is padded to three digits: "PRINT", 7 and ".TXT" give PRINT007.TXT.
std::string Numbered(const std::string& prefix, int number, std::string_view extension) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03d", number);
  return prefix + digits + std::string(extension);
}

// Writes the job to the first free name prefix + nnn + extension, never
// over an existing file; the name, or empty with `problem` set.
std::string WriteNumberedFile(const std::string& prefix, const PrintJob& job, std::string& problem) {
  for (int number = 1; number <= kMostNumberedFiles; ++number) {
    std::string name = Numbered(prefix, number, job.extension);
    // O_EXCL makes the test for a free name and its creation one step, so two runs picking names
    // at once cannot get the same file.
    int fd = Output().Open(name, O_WRONLY | O_CREAT | O_EXCL, NewOutputFileMode());
    // Only a taken name moves on to the next number; any other error ends the search with that
    // reason.
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) {
      problem = name + ": " + Reason(errno);
      return {};
    }
    const std::string failure = WriteAndClose(fd, job.bytes);
    if (failure.empty()) return name;
    Output().Remove(name);  // a cut-off copy would pass for the whole job
    problem = name + ": " + failure;
    return {};
  }
  problem = "no free name from " + Numbered(prefix, 1, job.extension) + " to " +
            Numbered(prefix, kMostNumberedFiles, job.extension);
  return {};
}

// The redirect file's directory and name without its ending, for the
// files of other jobs beside it.
std::string BesidePrefix(const std::string& redirectFile) {
  std::size_t slash = redirectFile.rfind('/');
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = redirectFile.rfind('.');
  // A dot counts as the start of an ending only after the name's first character: "/tmp/out.prn"
  // gives "/tmp/out-", while "/tmp/.prn" and "a.b/out" keep their whole names before the "-".
  std::size_t nameEnd = dot != std::string::npos && dot > nameStart ? dot : redirectFile.size();
  return redirectFile.substr(0, nameEnd) + "-";
}

std::string FirstLine(std::FILE* capture) {
  if (!capture) return {};
  // The child wrote through a copy of this descriptor and so moved the shared file offset; reading
  // has to start again from the beginning.
  std::rewind(capture);
  std::string line;
  // Stops at 200 kept characters; bytes outside printable ASCII are dropped and do not count
  // towards them.
  for (int c = std::fgetc(capture); c != EOF && c != '\n' && line.size() < 200; c = std::fgetc(capture)) {
    if (c >= 32 && c < 127) line += static_cast<char>(c);
  }
  return line;
}

// Hands the job to the printer program on its standard input; empty when
// the program took all of it and ended well, else why not.
std::string RunPrinter(const std::vector<std::string>& argv, const PrintJob& job) {
  if (argv.empty()) return "no printer command";
  int pipeEnds[2];
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) return "cannot make a pipe: " + Reason(errno);
  // The printer's own messages (lp's request id) stay off the screen.
  std::FILE* capture = std::tmpfile();
  if (capture) fcntl(fileno(capture), F_SETFD, FD_CLOEXEC);
  // The messages go to a file rather than a second pipe, so a talkative program cannot block on
  // its output while the job is still being written to it.
  int output = capture ? fileno(capture) : ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  pid_t child = 0;
  // The error comes back as the return value, not in errno.
  int startError =
      Output().Spawn(argv, {"VERTAL_JOB_TYPE=" + std::string(job.type)}, pipeEnds[0], output, child);
  ::close(pipeEnds[0]);
  std::string problem;
  if (startError != 0) {
    ::close(pipeEnds[1]);
    problem = argv[0] + " could not be started: " + Reason(startError);
  } else {
    struct sigaction ignore {}, previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);  // a printer that quits early must not end the program
    // Our copy of the read end is closed before this, so a program that quits early makes the
    // write fail with EPIPE instead of leaving it blocked on a full pipe.
    bool delivered = WriteAll(pipeEnds[1], job.bytes);
    // Saved now, because the calls that follow may change errno before the message is made.
    int writeError = errno;
    ::close(pipeEnds[1]);
    sigaction(SIGPIPE, &previous, nullptr);
    // The write end must be closed before this wait: a program that reads to the end of its input
    // would otherwise never finish.
    int status = Output().Wait(child);
    std::string said = FirstLine(capture);
    // A negative value is no wait status, so it is sorted out before the status macros are used.
    if (status < 0) {
      problem = argv[0] + " could not be waited for";
    } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      // A status of 0 is not enough: the program may have ended well without reading all of the
      // job.
      if (!delivered) problem = argv[0] + " did not take the whole job: " + Reason(writeError);
    } else if (WIFEXITED(status)) {
      problem = argv[0] + " ended with status " + std::to_string(WEXITSTATUS(status));
      if (!said.empty()) problem += ": " + said;
    } else {
      problem = argv[0] + " was stopped by signal " + std::to_string(WTERMSIG(status));
    }
  }
  if (capture) std::fclose(capture);
  else if (output >= 0) ::close(output);
  return problem;
}

}  // namespace

// Splits at spaces and tabs only, runs of them counting as one; quotes have no special meaning. "
// lp  -d x" gives "lp", "-d" and "x".
std::vector<std::string> SplitCommand(std::string_view line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < line.size()) {
    at = line.find_first_not_of(" \t", at);
    if (at == std::string_view::npos) break;
    std::size_t end = line.find_first_of(" \t", at);
    if (end == std::string_view::npos) end = line.size();
    words.emplace_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

PrinterSetting ReadPrinterSetting() {
  PrinterSetting setting;
  setting.redirectFile = Environment("VERTAL_PRINTER");
  // A redirect file takes precedence: the command is then left empty and its variable is not read.
  if (setting.redirectFile.empty()) {
    setting.command = SplitCommand(Environment("VERTAL_PRINTER_COMMAND"));
    if (setting.command.empty()) setting.command = {"lp"};
  }
  return setting;
}

// Tries the configured way first and returns at once when it works; otherwise the reason stays in
// `problem` and the job goes to a numbered PRINT file. `printed` with a `fileName` means a file
// beside the redirect file took the job; `fileName` without `printed` means the job was only kept.
PrintResult SendPrintJob(const PrintJob& job) {
  PrinterSetting setting = ReadPrinterSetting();
  PrintResult result;
  if (!setting.redirectFile.empty()) {
    // Only plain text is appended to the shared redirect file; a job of another type gets its own
    // numbered file beside it.
    if (job.type == "text/plain") {
      std::string problem =
          WriteFile(setting.redirectFile, O_WRONLY | O_CREAT | O_APPEND, job.bytes);
      if (problem.empty()) {
        result.printed = true;
        return result;
      }
      result.problem = setting.redirectFile + ": " + problem;
    } else {
      result.fileName = WriteNumberedFile(BesidePrefix(setting.redirectFile), job, result.problem);
      if (!result.fileName.empty()) {
        result.printed = true;
        return result;
      }
    }
  } else {
    result.problem = RunPrinter(setting.command, job);
    if (result.problem.empty()) {
      result.printed = true;
      return result;
    }
  }
  // The name has no directory, so the file lands in the working directory. A failure here goes to
  // `keepProblem`, so the printer's own reason in `problem` is not overwritten.
  result.fileName = WriteNumberedFile("PRINT", job, result.keepProblem);
  return result;
}

void TellPrintResult(const PrintResult& result, std::string_view what) {
  // A job that went out without a file of its own needs no message, and no key is asked for.
  if (result.printed && result.fileName.empty()) return;
  std::string subject = "The " + std::string(what);
  std::vector<std::string> lines;
  if (result.printed) {
    lines.push_back(subject + " was written to the file " + result.fileName + ".");
  } else {
    lines.push_back("The printer could not be reached: " + result.problem);
    if (!result.fileName.empty()) {
      lines.push_back(subject + " was kept in the file " + result.fileName + ".");
    } else {
      lines.push_back(subject + " could not be kept in a file either: " + result.keepProblem);
    }
  }
  for (const std::string& line : lines) {
    for (const std::string& part : WrappedLines(line)) {
      ConsoleLineEnd();
      ConsoleWrite(part);
    }
  }
  ConsoleLineEnd();
  PressAnyKey("");
}
