// VERTAL and VERTAL87: Kaplan-Meier survival analysis at the console.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "base/program_end.h"
#include "base/real_types.h"
#include "base/storage.h"
#include "console/key_record.h"
#include "console/standard_devices.h"
#include "plot/plot_files.h"
#include "run/command_line.h"
#include "run/program.h"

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
  std::string problem;
  if (!commandOptions.recordFile.empty() && !StartKeyRecord(commandOptions.recordFile, problem)) {
    std::fprintf(stderr, "%s: the key record %s cannot be written: %s\n", std::string(ProgramName()).c_str(),
                 commandOptions.recordFile.c_str(), problem.c_str());
    return ExitCode::OutputFailed;
  }
  SetPlotFile(commandOptions.plotFile);
  std::set_terminate([] {
    RestoreTerminalModes();
    std::abort();
  });
  auto device = OpenStandardDevice();
  return RunProgram(*device);
}
