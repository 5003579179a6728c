// Storage that runs out outside the program's own reservations (a
// std::bad_alloc from the plot's canvas or a string) ends the run as a
// failed reservation does: the memory message, exit code 0, the screen
// kept.
#include <gtest/gtest.h>

#include <new>
#include <string>

#include "run/example_run.h"
#include "run/program.h"
#include "support/scripted_console.h"

namespace {

// Runs out of storage at the key read number `failingRead`.
class ExhaustedDevice : public ScriptedDevice {
 public:
  ExhaustedDevice(const std::string& keys, std::size_t failingRead) : ScriptedDevice(keys), left_(failingRead) {}
  int ReadKeyByte(const CellScreen& screen) override {
    if (--left_ == 0) throw std::bad_alloc();
    return ScriptedDevice::ReadKeyByte(screen);
  }

 private:
  std::size_t left_;
};

constexpr const char* kMemoryMessage =
    "\n"
    "Failure to run was due to the limited amount of memory available.\n"
    "This version of VERTAL requires at least 512 Kbytes of RAM.\n"
    "It is also possible that DOS-resident programs are causing the problem.\n"
    "Try re-running VERTAL after booting the computer with a DOS\n"
    "system diskette in drive A.\n"
    "\n"
    "\n";

TEST(AllocationFailure, EndsWithTheMemoryMessageAndExitCodeZero) {
  // At the first question, and at the plot's key after a whole report.
  for (std::size_t failingRead : {std::size_t{1}, kExampleFirstPass.size() + 1}) {
    SCOPED_TRACE(failingRead);
    ExampleDirectory directory;
    ExhaustedDevice device(kExampleFirstPass + kPlotKey + "N", failingRead);
    EXPECT_EQ(RunProgram(device), 0);
    const std::string& transcript = device.transcript;
    ASSERT_GE(transcript.size(), std::string(kMemoryMessage).size());
    EXPECT_EQ(transcript.substr(transcript.size() - std::string(kMemoryMessage).size()), kMemoryMessage)
        << transcript;
    EXPECT_TRUE(device.keptScreen);
  }
}

}  // namespace
