/*
 * Checks the front page of a report in two ways: whole pages against golden texts, and single
 * passages searched for in the printed text. Each test fills the fixture's shared settings and
 * table, by reading the example data or by setting fields directly. The pager must be opened on a
 * file, the screen or a text stream before the page is written, because the page goes to whatever
 * the pager has open.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/formatting.h"
#include "console/report_channel.h"
#include "console/screen_setup.h"
#include "report/front_page.h"
#include "run/data_reading.h"
#include "run/data_test_support.h"
#include "run/output_destination.h"
#include "run/pass_report_fixture.h"
#include "support/golden.h"
#include "support/scripted_console.h"

namespace {

// Keeps what the screen showed each time a key was read.
class SnapshotDevice : public ScriptedDevice {
 public:
  using ScriptedDevice::ScriptedDevice;
  int ReadKeyByte(const CellScreen& screen) override {
    // Taken before the key is handed over, so the snapshot holds the screen as it waited, not what
    // the key led to.
    snapshots.push_back(ScreenDump());
    (void)screen;
    return ScriptedDevice::ReadKeyByte(screen);
  }
  std::vector<std::string> snapshots;
};

const ClockReading kClock{1988, 11, 14, 9, 5, 3, 7};

class FrontPageTest : public PassReportTest {
 protected:
  FrontPageTest() : PassReportTest(kClock) {}

  // The example data read as a run would: time WEEKS, response RELAPSE
  // (1 = relapse), group DRUG, identification PATIENT.
  DataPass ReadExample() {
    // The numbers are positions in the name list, counted from 1: WEEKS is 2, RELAPSE 3, DRUG 4
    // and PATIENT 1. A 0 in the last place means no identification.
    settings = PassSettings({"PATIENT", "WEEKS", "RELAPSE", "DRUG"}, 2, 3, 4, 1);
    settings.title = "6-MP VERSUS PLACEBO IN ACUTE LEUKAEMIA";
    settings.dataFileName = SourcePath("examples/leukemia.dat");
    DataPass pass;
    // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_TRUE(ReadCases(settings, table, pass));
    // Replaced only after the read, which needs the real path; the golden texts then don't depend
    // on where the sources lie.
    settings.dataFileName = "LEUKEMIA.DAT";  // as typed
    return pass;
  }

  void Write(const DataPass& pass, GroupMode groupMode) {
    WriteFrontPage(pager, settings, table.caseCount, {pass.recordsRead, pass.invalidTimes, groupMode});
  }

  std::string Printed(const DataPass& pass, GroupMode groupMode) {
    auto stream = std::make_unique<TextReportStream>();
    // The pager takes ownership of the stream on opening, so this plain pointer is kept to read
    // the text back while the pager still holds it.
    TextReportStream* text = stream.get();
    settings.outputDestination = ReportDestination::Printer;
    pager.Open(std::move(stream), {false, 60, settings.title});
    Write(pass, groupMode);
    return text->Text();
  }
};

TEST_F(FrontPageTest, FileReportOfTheExampleData) {
  ScriptedConsole console;
  DataPass pass = ReadExample();
  settings.outputDestination = ReportDestination::File;
  settings.outputName = files.PathOf("REPORT.TXT");
  OpenReport(pager, settings);
  Write(pass, GroupMode::AllCategories);
  EXPECT_EQ(pager.PageNumber(), 1);  // the first page header will show page 2
  // The file is read back only after a successful close, so that no output is still pending.
  ASSERT_TRUE(pager.Close());
  std::ifstream in(files.PathOf("REPORT.TXT"), std::ios::binary);
  std::ostringstream report;
  report << in.rdbuf();
  EXPECT_TRUE(MatchesBuildGolden("front_page_file", report.str()));
  EXPECT_EQ(console.device.KeysLeft(), 0u);  // no pause
}

TEST_F(FrontPageTest, ScreenReportOfTheExampleDataPausesBeforeTheRunCharacteristics) {
  SnapshotDevice device("x");
  ConsoleAttach(&device, 25);
  SetupScreen();
  DataPass pass = ReadExample();
  settings.outputDestination = ReportDestination::Screen;
  // Something is on the screen before the report opens, so the golden text also pins what becomes
  // of it.
  ConsoleWrite("left by the dialogs");
  OpenReport(pager, settings);
  Write(pass, GroupMode::AllCategories);
  ASSERT_EQ(device.snapshots.size(), 1u);
  EXPECT_EQ(pager.PageNumber(), 2);
  EXPECT_TRUE(MatchesBuildGolden("front_page_screen", "At the MORE box:\n" + device.snapshots[0] +
                                                         "After the key:\n" + ScreenDump()));
  pager.Close();
  // The device is local to the test, so the console must let go of it before it is destroyed.
  ConsoleAttach(nullptr, 25);
}

TEST_F(FrontPageTest, VariableRowsChosenTimesAndNoIdentification) {
  ScriptedConsole console;
  settings = PassSettings({"A", "LONGNAME", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"}, 2, 3, 4, 0);
  settings.title = "TWELVE";
  settings.printAllTimes = false;
  settings.chosenTimeCount = MaxChosenTimes;
  // Chosen times are stored from index 1: 2.5, 5, 7.5 and so on; the last one is then overwritten.
  for (int k = 1; k <= MaxChosenTimes; ++k) settings.chosenTime[k] = StoredReal(k * 2.5);
  settings.chosenTime[MaxChosenTimes] = StoredReal(123456.125);  // wider than its field
  settings.uncensoredCode = StoredReal(-1);
  table.caseCount = 7;
  DataPass pass;
  pass.recordsRead = 12;
  pass.invalidTimes = 2;
  EXPECT_TRUE(MatchesBuildGolden("front_page_twelve_variables", Printed(pass, GroupMode::None)));
}

TEST_F(FrontPageTest, TenVariablesEndWithTwoEmptyLines) {
  ScriptedConsole console;
  settings = PassSettings({"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"}, 1, 2, 3, 0);
  const std::string page = Printed(DataPass{}, GroupMode::None);
  // Five variables go on a row, so ten fill the second one exactly. The first line break ends that
  // row and the other two are the empty lines.
  EXPECT_NE(page.find("   6 F          7 G          8 H          9 I         10 J       \n\n\n"
                      "VARIABLES TO BE USED\n"),
            std::string::npos)
      << page;
}

TEST_F(FrontPageTest, GroupModeWordsAndRelationSymbols) {
  ScriptedConsole console;
  settings = PassSettings({"T", "R", "G"}, 1, 2, 3, 0);
  const struct {
    GroupMode mode;
    const char* line;
  } modes[] = {{GroupMode::Cutpoint, "Execution ..........  CUTPOINT \n"},
               {GroupMode::Recode, "Execution ..........  RECODE \n"},
               {GroupMode::AllCategories, "Execution ..........  ALL CATEGORIES\n"},
               {GroupMode::Select, "Execution ..........  SELECT\n"},
               {GroupMode::None, "Execution ..........\n"}};
  // The line break in each expected text pins the row's end, including the blank after CUTPOINT
  // and RECODE and the bare dots for None.
  for (const auto& m : modes) EXPECT_NE(Printed(DataPass{}, m.mode).find(m.line), std::string::npos) << m.line;
  const char* symbols[] = {"=", "<>", ">=", "<=", "<", ">"};
  settings.restrictionVariable = 2;
  // Exactly representable in binary, so the expected -0.13 shows a tie rounded away from zero.
  settings.restrictionValue = StoredReal(-0.125);
  for (int r = 0; r < 6; ++r) {
    // Relation values start at 1 and follow the order of the symbols: r = 0 gives 1 for "=", r = 5
    // gives 6 for ">".
    settings.relationOperator = static_cast<Relation>(1 + r);
    const std::string page = Printed(DataPass{}, GroupMode::Select);
    EXPECT_NE(page.find("Variable ...........          R\n"
                        "Value ..............     -0.13\n"
                        "Operand ............" + RightAligned(symbols[r], 10) + "\n"),
              std::string::npos)
        << page;
  }
}

}  // namespace
