// VERTAL and VERTAL87: Kaplan-Meier survival analysis at the console.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "base/program_end.h"
#include "base/real_types.h"
#include "base/storage.h"
#include "console/answer_source.h"
#include "console/key_record.h"
#include "console/standard_devices.h"
#include "plot/plot_files.h"
#include "run/analysis_file.h"
#include "run/command_line.h"
#include "run/import_conversion.h"
#include "run/program.h"

namespace {

// --import: the plain files written, no console at all.
int RunImportConversion() {
  const ConversionOutcome outcome = ConvertImportedFile({commandOptions.importFile, commandOptions.importTo,
                                                         SplitMissingTokens(commandOptions.missing),
                                                         commandOptions.missingCode, commandOptions.overwrite});
  if (outcome.exitCode != ExitCode::Normal) {
    std::fprintf(stderr, "%s: %s\n", std::string(ProgramName()).c_str(), outcome.problem.c_str());
    return outcome.exitCode;
  }
  std::fputs(outcome.report.c_str(), stdout);
  return std::fflush(stdout) == 0 ? ExitCode::Normal : ExitCode::OutputFailed;
}

}  // namespace

int main(int argc, char** argv) {
  // Short of memory here, even a thrown stop could not be reported.
  if (!StartupStorageAvailable()) {
    WriteMemoryFailureWithoutConsole();
    return ExitCode::MemoryFailure;
  }
  std::string message;
  if (!ParseCommandLine(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), commandOptions, message)) {
    std::fprintf(stderr, "%s: %s\n%s", std::string(ProgramName()).c_str(), message.c_str(), UsageText().c_str());
    return ExitCode::Usage;
  }
  if (commandOptions.help || commandOptions.version) {
    std::fputs((commandOptions.help ? UsageText() : VersionText()).c_str(), stdout);
    return std::fflush(stdout) == 0 ? ExitCode::Normal : ExitCode::OutputFailed;
  }
  if (!commandOptions.importFile.empty()) return RunImportConversion();
  std::string problem;
  if (!commandOptions.recordFile.empty() && !StartKeyRecord(commandOptions.recordFile, problem)) {
    std::fprintf(stderr, "%s: the key record %s cannot be written: %s\n", std::string(ProgramName()).c_str(),
                 commandOptions.recordFile.c_str(), problem.c_str());
    return ExitCode::OutputFailed;
  }
  // The answers of an analysis file; what it does not answer is asked at a terminal only.
  std::unique_ptr<PlannedAnswers> planned;
  if (!commandOptions.analysisFile.empty() || !commandOptions.settings.empty()) {
    AnalysisPlan plan;
    if (!LoadAnalysis(commandOptions.analysisFile, commandOptions.settings, plan, problem)) {
      StopKeyRecord();
      std::fprintf(stderr, "%s\n", problem.c_str());
      return ExitCode::AnalysisStop;
    }
    planned = std::make_unique<PlannedAnswers>(std::move(plan));
    SetAnswerSource(planned.get(), isatty(STDIN_FILENO) != 0);
  }
  SetPlotFile(commandOptions.plotFile);
  std::set_terminate([] {
    RestoreTerminalModes();
    std::abort();
  });
  auto device = OpenStandardDevice();
  return RunProgram(*device);
}
