// VERTAL and VERTAL87: Kaplan-Meier survival analysis at the console.
#include <exception>

#include "console/standard_devices.h"
#include "run/program.h"
#include "run/program_end.h"
#include "run/storage.h"

int main() {
  // Short of memory here, even a thrown stop could not be reported.
  if (!StartupStorageAvailable()) {
    WriteMemoryFailureWithoutConsole();
    return 0;
  }
  std::set_terminate([] {
    RestoreTerminalModes();
    std::abort();
  });
  auto device = OpenStandardDevice();
  return RunProgram(*device);
}
