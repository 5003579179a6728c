// VERTAL and VERTAL87: Kaplan-Meier survival analysis at the console.
#include <exception>

#include "console/standard_devices.h"
#include "run/program.h"

int main() {
  std::set_terminate([] {
    RestoreTerminalModes();
    std::abort();
  });
  auto device = OpenStandardDevice();
  return RunProgram(*device);
}
