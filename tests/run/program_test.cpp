#include <gtest/gtest.h>

#include <new>
#include <string>

#include "base/program_end.h"
#include "base/storage.h"
#include "console/console.h"
#include "run/example_run.h"
#include "run/program.h"
#include "support/dialog_keys.h"
#include "support/scratch_directory.h"
#include "support/scripted_console.h"
#include "support/text_count.h"

namespace {

constexpr const char* kClosingQuestion = "Do you want additional analyses with the same file? (Y/N) ";

constexpr const char* kMemoryMessage =
    "\n"
    "Failure to run was due to the limited amount of memory available.\n"
    "This version of VERTAL requires at least 512 Kbytes of RAM.\n"
    "It is also possible that DOS-resident programs are causing the problem.\n"
    "Try re-running VERTAL after booting the computer with a DOS\n"
    "system diskette in drive A.\n"
    "\n"
    "\n";

TEST(Program, AnswerNAtTheClosingQuestionEndsWithZeroAndAClearedScreen) {
  ExampleDirectory directory;
  ScriptedDevice device(kExampleFirstPass + kPlotKey + "N");
  EXPECT_EQ(RunProgram(device), 0);
  EXPECT_NE(device.transcript.find(std::string(kClosingQuestion) + "[N]"), std::string::npos)
      << device.transcript;
  EXPECT_EQ(ConsoleScreen().RowText(5), "");  // restored and cleared
  EXPECT_TRUE(device.restored);
  EXPECT_FALSE(device.keptScreen);
  EXPECT_EQ(ConsoleScreen().CursorShape(), 0x0607);  // the shape found at start-up
}

TEST(Program, EnterAnswersYesAndStartsAnotherPass) {
  ExampleDirectory directory;
  ScriptedDevice device(kExampleFirstPass + kPlotKey + "\r" + kExampleLaterPass + kPlotKey + "y" + kExampleLaterPass +
                        kPlotKey + "N");
  EXPECT_EQ(RunProgram(device), 0);
  EXPECT_EQ(CountOf(device.transcript, kClosingQuestion), 3);
  EXPECT_EQ(CountOf(device.transcript, "Name of Data File? "), 1);  // later passes keep the file
  EXPECT_NE(device.transcript.find("[Y]"), std::string::npos);
  EXPECT_EQ(device.KeysLeft(), 0u);
}

// The title box row with the last record number is written once; the WAIT
// box taken away from it afterwards adds no row.
TEST(Program, TheRowOfTheRecordCounterIsWrittenOnce) {
  ExampleDirectory directory;
  ScriptedDevice device(kExampleFirstPass + kPlotKey + "N");
  EXPECT_EQ(RunProgram(device), 0);
  EXPECT_EQ(CountOf(device.transcript, "RECORD #   42\n"), 1) << device.transcript;
  EXPECT_EQ(CountOf(device.transcript, " RE\n"), 0) << device.transcript;
}

TEST(Program, KeysRunningOutEndsWithOneAndKeepsTheScreen) {
  ScriptedDevice device("");
  EXPECT_EQ(RunProgram(device), 1);
  EXPECT_TRUE(device.keptScreen);
  EXPECT_NE(device.transcript.find("Name of Data File? "), std::string::npos);
}

TEST(Program, AFailedReservationShowsOnlyTheMemoryMessage) {
  // The four columns of the case table are reserved before anything is shown.
  for (int failing = 1; failing <= 4; ++failing) {
    ScriptedDevice device("N");
    FailReservationsFrom(failing);
    EXPECT_EQ(RunProgram(device), ExitCode::MemoryFailure);
    FailReservationsFrom(0);
    EXPECT_EQ(device.transcript, kMemoryMessage) << failing;
    EXPECT_TRUE(device.keptScreen);
    EXPECT_EQ(device.KeysLeft(), 1u);  // no question was asked
  }
}

// Runs out of storage at the key read number `failingRead`, as storage
// outside the program's own reservations (the plot's canvas, a string)
// may: a std::bad_alloc.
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

TEST(Program, StorageRunningOutElsewhereEndsWithTheMemoryMessageAndItsCode) {
  // At the first question, and at the plot's key after a whole report.
  for (std::size_t failingRead : {std::size_t{1}, kExampleFirstPass.size() + 1}) {
    SCOPED_TRACE(failingRead);
    ExampleDirectory directory;
    ExhaustedDevice device(kExampleFirstPass + kPlotKey + "N", failingRead);
    EXPECT_EQ(RunProgram(device), ExitCode::MemoryFailure);
    const std::string& transcript = device.transcript;
    ASSERT_GE(transcript.size(), std::string(kMemoryMessage).size());
    EXPECT_EQ(transcript.substr(transcript.size() - std::string(kMemoryMessage).size()), kMemoryMessage)
        << transcript;
    EXPECT_TRUE(device.keptScreen);
  }
}

TEST(Program, ASingularLogRankMatrixEndsThePassAfterTheReportSoFarIsKept) {
  // No case of the example data has the uncensored code 7: every case is
  // censored and the log-rank matrix has no inverse.
  RunOptionAnswers options = ExampleFirstOptions();
  options.uncensoredCode = "7\r";
  const std::string keys = ExampleFirstPass(options);
  ExampleDirectory directory;
  ScriptedDevice device(keys + kPlotKey + "N");
  EXPECT_EQ(RunProgram(device), ExitCode::SingularMatrix);
  const std::string report = ReadBytes(directory.Path() + "/REPORT.TXT");
  EXPECT_NE(report.find("SUMMARY TABLE"), std::string::npos);
  EXPECT_NE(report.find("(*) FAILURE DENSITY RATE"), std::string::npos);
  EXPECT_EQ(report.find("TEST STATISTICS"), std::string::npos);
  EXPECT_NE(report.back(), '\f');  // the report was not finished
  EXPECT_NE(device.transcript.find("ERROR - MATRIX IS SINGULAR"), std::string::npos);
  EXPECT_EQ(device.KeysLeft(), kPlotKey.size() + 1);  // no plot and no closing question
  EXPECT_TRUE(device.keptScreen);
}

TEST(Program, TallTerminalGetsTheFortyThreeRowWindow) {
  ScriptedDevice device("\r", 43);  // an empty data file name ends the run
  EXPECT_EQ(RunProgram(device), 0);
  EXPECT_EQ(ConsoleScreen().Rows(), 43);
}

}  // namespace
