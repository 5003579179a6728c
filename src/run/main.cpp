// VERTAL and VERTAL87: Kaplan-Meier survival analysis at the console.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base/program_end.h"
#include "base/real_types.h"
#include "base/storage.h"
#include "console/answer_source.h"
#include "console/output_file.h"
#include "console/standard_devices.h"
#include "plot/figure_files.h"
#include "run/analysis_file.h"
#include "run/command_line.h"
#include "run/import_conversion.h"
#include "run/program.h"

namespace {

// A standard descriptor that is closed would be taken by the first file
// the program opens, and the transcript or a message would land in it.
void OpenClosedStandardDescriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
    const int null = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
    if (null >= 0 && null != fd) {
      dup2(null, fd);
      close(null);
    }
  }
}

// The end of a run that wrote only to standard output: a lost text is a
// failure of its own.
int StandardOutputEnd() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return ExitCode::Normal;
  WriteErrorLine("standard output could not be written (" + std::string(std::strerror(errno)) + ")");
  return ExitCode::OutputLost;
}

// --import: the plain files written, no console at all.
int RunImportConversion() {
  const ConversionOutcome outcome = ConvertImportedFile({commandOptions.importFile, commandOptions.importTo,
                                                         SplitMissingTokens(commandOptions.missing),
                                                         commandOptions.missingCode, commandOptions.overwrite,
                                                         commandOptions.maxRecords});
  if (outcome.exitCode != ExitCode::Normal) {
    WriteErrorLine(outcome.problem);
    return outcome.exitCode;
  }
  std::fputs(outcome.report.c_str(), stdout);
  return StandardOutputEnd();
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardDescriptors();
  // A closed pipe and a file past its size limit are errors of the write,
  // told and answered like any other, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  // Short of memory here, even a thrown stop could not be reported.
  if (!StartupStorageAvailable()) {
    WriteMemoryFailureWithoutConsole();
    return ExitCode::MemoryFailure;
  }
  std::string message;
  if (!ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), commandOptions, message)) {
    WriteErrorLine(message);
    std::fputs(UsageText().c_str(), stderr);
    return ExitCode::Usage;
  }
  if (commandOptions.help || commandOptions.version) {
    std::fputs((commandOptions.help ? UsageText() : VersionText()).c_str(), stdout);
    return StandardOutputEnd();
  }
  SetPrivateOutputFiles(commandOptions.privateFiles);
  if (!commandOptions.importFile.empty()) return RunImportConversion();
  // The answers of an analysis file; what it does not answer is asked at a terminal only.
  std::unique_ptr<PlannedAnswers> planned;
  if (!commandOptions.analysisFile.empty() || !commandOptions.settings.empty()) {
    AnalysisPlan plan;
    std::string problem;
    if (!LoadAnalysis(commandOptions.analysisFile, commandOptions.settings, plan, problem)) {
      WriteErrorLine(problem, false);
      return ExitCode::AnalysisStop;
    }
    // The file's figure, unless the command line names one.
    if (const auto figure = plan.passes.front().find("figure"); figure != plan.passes.front().end()) {
      if (FigureFormatOf(figure->second.text) == FigureFormat::None) {
        WriteErrorLine(figure->second.origin + ": figure: the figure file '" + figure->second.text +
                           "' does not end in .pdf, .svg or .png",
                       false);
        return ExitCode::AnalysisStop;
      }
      if (commandOptions.figure.file.empty()) commandOptions.figure.file = figure->second.text;
    }
    // The file's record limit, unless the command line gives one; the key's form was checked.
    if (const auto limit = plan.passes.front().find("max_records"); limit != plan.passes.front().end()) {
      if (!commandOptions.maxRecordsGiven) ParseRecordLimit(limit->second.text, commandOptions.maxRecords);
    }
    planned = std::make_unique<PlannedAnswers>(std::move(plan));
    SetAnswerSource(planned.get(), isatty(STDIN_FILENO) != 0);
  }
  std::set_terminate([] {
    RestoreTerminalModes();
    std::abort();
  });
  auto device = OpenStandardDevice();
  return RunProgram(*device, planned.get());
}
