// Passes of the analysis loop one after the other hold no storage beyond
// the case table: every working array of the report, the tests and the
// plot is released by the end of its pass, with the plot drawn or with
// graphics switched off; and a pass on the earlier answers repeats the
// report of the pass before it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "base/storage.h"
#include "console/cell_screen.h"
#include "console/formatting.h"
#include "run/example_run.h"
#include "run/program.h"
#include "support/dialog_keys.h"
#include "support/scripted_console.h"

namespace {

constexpr int CaseTableBlocks = 4;

// A pass that lists four chosen times instead of every case.
const std::string kChosenTimesPass =
    Keys(RunOptionAnswers{.destination = "\r" "REPORT.TXT\r" "Y",
                          .printAllTimes = "N" "4\r" "0.5\r" "6\r" "12.5\r" "40\r"}) +
    "A" "6-MP\r" "PLACEBO\r";

// Notes the blocks held each time the closing question waits for its answer.
class CountingDevice : public ScriptedDevice {
 public:
  using ScriptedDevice::ScriptedDevice;
  int ReadKeyByte(const CellScreen& screen) override {
    if (screen.RowText(screen.CursorRow()).starts_with("Do you want additional analyses")) {
      heldAtQuestion.push_back(BlocksHeld());
    }
    return ScriptedDevice::ReadKeyByte(screen);
  }
  std::vector<int> heldAtQuestion;
};

class GraphicsSetting {
 public:
  explicit GraphicsSetting(const char* value) {
    if (value) setenv("VERTAL_GRAPHICS", value, 1);
    else unsetenv("VERTAL_GRAPHICS");
  }
  ~GraphicsSetting() { unsetenv("VERTAL_GRAPHICS"); }
};

TEST(RepeatedPasses, HoldOnlyTheCaseTableBetweenPassesAndNothingAfterTheEnd) {
  for (const char* graphics : {static_cast<const char*>(nullptr), "off"}) {
    SCOPED_TRACE(graphics ? graphics : "plot drawn");
    GraphicsSetting setting(graphics);
    ExampleDirectory directory;
    CountingDevice device(kExampleFirstPass + kPlotKey + "\r" + kExampleLaterPass + kPlotKey + "\r" +
                          kChosenTimesPass + kPlotKey + "\r" + kExampleLaterPass + kPlotKey + "N");
    const int before = BlocksHeld();
    EXPECT_EQ(RunProgram(device), 0);
    EXPECT_EQ(device.KeysLeft(), 0u);
    EXPECT_EQ(device.heldAtQuestion,
              std::vector<int>(4, before + CaseTableBlocks));
    EXPECT_EQ(BlocksHeld(), before);
    EXPECT_NE(device.transcript.find("Enter time value  4? 40"), std::string::npos);
    if (graphics) {
      EXPECT_NE(device.transcript.find("Graphics error: "), std::string::npos);
    }
  }
}

// Keeps the report file as each pass left it, read when the closing
// question waits for its answer.
class ReportKeepingDevice : public ScriptedDevice {
 public:
  using ScriptedDevice::ScriptedDevice;
  int ReadKeyByte(const CellScreen& screen) override {
    if (screen.RowText(screen.CursorRow()).starts_with("Do you want additional analyses") &&
        reports.size() < ++questions) {
      reports.push_back(ReadBytes("REPORT.TXT"));
    }
    return ScriptedDevice::ReadKeyByte(screen);
  }
  std::vector<std::string> reports;
  std::size_t questions = 0;
};

// The example data with a relapse coded 0.0625, which 3 decimals show as
// 0.063: Enter on the second pass must keep the code the first pass typed.
TEST(RepeatedPasses, AnUncensoredCodeKeptByEnterGivesTheSameReport) {
  ExampleDirectory directory;
  std::istringstream original(ReadBytes("leukemia.dat"));
  std::string recoded;
  for (std::string patient, weeks, relapse, drug; original >> patient >> weeks >> relapse >> drug;) {
    recoded += patient + " " + weeks + " " + (relapse == "1" ? "0.0625" : relapse) + " " + drug + "\n";
  }
  WriteBytes("leukemia.dat", recoded);
  std::string firstPass = kExampleFirstPass;
  firstPass.replace(firstPass.find("RELAPSE\r1\r"), 10, "RELAPSE\r0.0625\r");
  const ClockReading clock{1988, 11, 14, 9, 5, 3, 7};
  FixClockForTests(&clock);
  ReportKeepingDevice device(firstPass + kPlotKey + "\r" + kExampleLaterPass + kPlotKey + "N");
  EXPECT_EQ(RunProgram(device), 0);
  FixClockForTests(nullptr);
  EXPECT_EQ(device.KeysLeft(), 0u);
  ASSERT_EQ(device.reports.size(), 2u);
  EXPECT_NE(device.reports[0].find("50TH ........."), std::string::npos);  // relapses counted
  EXPECT_EQ(device.reports[1], device.reports[0]);
}

}  // namespace
