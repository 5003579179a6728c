/*
 * Drives the preparation of a pass from scripted keystrokes and checks the case table, the report
 * text and the console messages that result. PrepareOn writes a small data file and calls
 * PrepareCases directly, while the tests that need the earlier dialogs go through PrepareData or
 * the whole RunProgram. A console script must exist before any of these calls, because it supplies
 * the answers, and its KeysLeft tells whether the dialogs took all the keys. Groups and cases are
 * numbered from 1, and Report closes the pager before it reads the file back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/case_table.h"
#include "base/run_settings.h"
#include "base/program_end.h"
#include "console/console.h"
#include "console/formatting.h"
#include "console/report_channel.h"
#include "run/case_preparation.h"
#include "run/data_preparation.h"
#include "run/data_test_support.h"
#include "run/example_run.h"
#include "run/pass_report_fixture.h"
#include "run/program.h"
#include "support/dialog_keys.h"
#include "support/golden.h"
#include "support/scripted_console.h"
#include "support/text_count.h"

namespace {

// A constant reading, so whatever a report takes from the clock is the same in each run and can be
// compared with stored text.
const ClockReading kClock{1989, 3, 1, 13, 7, 0, 0};

// Cuts the report just behind the line with the last count, its newline included. If that line is
// absent, the inner find gives npos, the outer one then finds nothing either, and the whole report
// comes back, so a failed comparison shows all the text.
std::string FrontPageOf(const std::string& report) {
  const std::string last = "Number of cases used in the analysis ...... ";
  const std::size_t end = report.find('\n', report.find(last));
  return end == std::string::npos ? report : report.substr(0, end + 1);
}

class DataPreparationTest : public PassReportTest {
 protected:
  DataPreparationTest() : PassReportTest(kClock) {}

  // A pass of PrepareCases on `content` with variables T R G (time,
  // response, group), its report kept in memory.
  bool PrepareOn(const std::string& content) {
    // The final 0 means that no identification variable is set.
    settings = PassSettings({"T", "R", "G"}, 1, 2, 3, 0);
    settings.outputDestination = ReportDestination::File;
    settings.outputName = files.PathOf("report.txt");
    // Several tests call this in a loop, so the report of the previous round is removed to give
    // each call the same start.
    std::filesystem::remove(settings.outputName);
    settings.dataFileName = files.Write("cases.dat", content);
    return PrepareCases(settings, imported_, table, pager, counts_);
  }
  // The report written so far, the report closed.
  std::string Report() {
    // A test may call Report twice, as the one for a single group value does, so Close has to
    // accept a pager that is already closed.
    pager.Close();
    return ReadBytes(files.PathOf("report.txt"));
  }
  static double Value(StoredReal v) { return static_cast<double>(ToLongDouble(v)); }

  PassCounts counts_;
  ImportedData imported_;
};

TEST_F(DataPreparationTest, RestrictionAndSelectionOfTheExampleData) {
  ExampleDirectory directory;
  // WEEKS >= 10; of the values 2 and 3 of DRUG, only 2 (placebo) holds cases.
  RunOptionAnswers options = ExampleRoles();
  options.selectCases = "Y" "WEEKS\r" "10\r" "3" "\r";
  options.title = "LONG REMISSIONS\r";
  // S asks for a selection and 2 is the number of values, followed by each value with its label: 3
  // with NONE, then 2 with PLACEBO. As 3 ends up without cases, NONE must disappear together with
  // its group.
  ScriptedConsole console(Keys(kExampleDataSet) + Keys(options) + "S" "2\r" "3\r" "NONE\r" "2\r" "PLACEBO\r");
  ASSERT_TRUE(PrepareData(false, settings, imported_, "", table, pager, counts_));
  EXPECT_EQ(console.device.KeysLeft(), 0u);
  EXPECT_EQ(table.caseCount, 23);  // the 6-MP cases left out are still counted
  EXPECT_EQ(counts_.recordsRead, 42);  // the front page's counts, for the exports
  EXPECT_EQ(counts_.invalidTimes, 0);
  EXPECT_EQ(counts_.groupMode, GroupMode::Select);
  ASSERT_EQ(table.groupCount, 1);
  EXPECT_EQ(table.groupSize[1], 8);
  EXPECT_EQ(table.groupValue[1], StoredReal(2));
  EXPECT_EQ(table.groupLabel[1], "PLACEBO");
  // Of the 23 cases, the 8 of the selected group come first; the other 15 lie behind them and hold
  // the left-out marker in place of their own group value.
  for (int i = 9; i <= table.caseCount; ++i) EXPECT_EQ(table.caseGroup[i], LeftOutGroupValue()) << i;
  // Times within a group ascend but may be tied, hence "less or equal".
  for (int i = 2; i <= 8; ++i) EXPECT_LE(table.caseTime[i - 1], table.caseTime[i]) << i;
  ASSERT_TRUE(pager.Close());
  EXPECT_TRUE(MatchesBuildGolden("front_page_restricted_select",
                            FrontPageOf(ReadBytes("REPORT.TXT"))));
}

TEST_F(DataPreparationTest, AllCategoriesKeepTheirValuesAndLabels) {
  // After A one label is asked for per distinct value in ascending order, although the file meets
  // the value 2 first.
  ScriptedConsole console("ALOW\rHIGH\r");
  ASSERT_TRUE(PrepareOn("5 1 2  3 0 1  4 1 2  1 1 1  2 0 2"));
  EXPECT_EQ(table.groupCount, 2);
  EXPECT_EQ(table.groupLabel[1], "LOW");
  EXPECT_EQ(table.groupLabel[2], "HIGH");
  EXPECT_EQ(table.groupSize[1], 2);
  EXPECT_EQ(table.groupSize[2], 3);
  // Group 1 has the times 3 and 1, group 2 has 5, 4 and 2; sorted within each group they give 1 3
  // and 2 4 5.
  const double times[] = {1, 3, 2, 4, 5};  // by group, then by time
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(Value(table.caseTime[i]), times[i - 1]) << i;
  EXPECT_NE(Report().find("Execution ..........  ALL CATEGORIES\n"), std::string::npos);
}

TEST_F(DataPreparationTest, OneGroupValueIsTheTotalWithoutAQuestion) {
  // The script holds no key at all, so the pass has to finish without reading an answer.
  ScriptedConsole console;
  ASSERT_TRUE(PrepareOn("5 1 7  3 0 7"));
  EXPECT_EQ(table.groupCount, 1);
  EXPECT_EQ(table.groupLabel[1], "TOTAL");
  EXPECT_NE(Report().find("Execution ..........\n"), std::string::npos);
  EXPECT_NE(Report().find("Number of cases used in the analysis ......     2\n"), std::string::npos);
}

// Each dialog rewrites the group values, the census then finds the groups
// in ascending order, and every label stays with the value it was given for.
TEST_F(DataPreparationTest, RecodeSelectAndCutpointGiveTheirGroupsWithTheirLabels) {
  // In the first row the old values 1 and 2 both become 1, which merges three cases, and 3 becomes
  // 2 with one case. In the last row 10 and 9 fall into category 1, so a value equal to a cutpoint
  // belongs below it; 25 and 30 fall into category 3, which keeps its number although category 2
  // is empty.
  const struct {
    const char* what;
    std::string keys, content;
    int caseCount;
    std::vector<double> values;
    std::vector<int> sizes;
    std::vector<std::string> labels;
  } cases[] = {
      {"recode 1, 2, 3 to 1, 1, 2", "R1\r1\r2\rLOW\rHIGH\r", "5 1 3  3 0 1  4 1 2  1 1 1", 4, {1, 2}, {3, 1},
       {"LOW", "HIGH"}},
      // Values entered out of order, 9 held by no case; the cases of 2 are
      // left out but still counted.
      {"select 3, 9, 1", "S3\r3\rTHREE\r9\rNINE\r1\rONE\r", "5 1 3  3 0 1  4 1 2  1 1 1  6 1 3", 5, {1, 3},
       {2, 2}, {"ONE", "THREE"}},
      // Nothing between the cutpoints 10 and 20: the middle category and its label go.
      {"cutpoints 10, 20", "C3\r10\rLOW\r20\rMID\rHIGH\r", "5 1 10  3 0 25  4 1 9  1 1 30", 4, {1, 3}, {2, 2},
       {"LOW", "HIGH"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScriptedConsole console(c.keys);
    ASSERT_TRUE(PrepareOn(c.content));
    pager.Close();
    EXPECT_EQ(console.device.KeysLeft(), 0u);
    EXPECT_EQ(table.caseCount, c.caseCount);
    // Fatal on a mismatch, because the loop below indexes the expected vectors by groupCount.
    ASSERT_EQ(table.groupCount, static_cast<int>(c.values.size()));
    for (int g = 1; g <= table.groupCount; ++g) {
      EXPECT_EQ(table.groupValue[g], StoredReal(c.values[g - 1])) << g;
      EXPECT_EQ(table.groupSize[g], c.sizes[g - 1]) << g;
      EXPECT_EQ(table.groupLabel[g], c.labels[g - 1]) << g;
    }
  }
}

TEST_F(DataPreparationTest, SevenValuesStopRecodeAndAllButNotSelect) {
  const std::string seven = "1 1 1  1 1 2  1 1 3  1 1 4  1 1 5  1 1 6  1 1 7";
  for (const char* mode : {"A", "R"}) {
    // Only the mode letter is scripted: the stop must come before any new value or label is asked
    // for.
    ScriptedConsole console(mode);
    try {
      (void)PrepareOn(seven);
      ADD_FAILURE() << mode << ": no stop";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.exitCode, ExitCode::DataStop);
      EXPECT_NE(end.what.find("has 7 distinct values"), std::string::npos) << end.what;
      EXPECT_NE(end.what.find("group variable " + settings.variableName[settings.groupVariable]), std::string::npos)
          << end.what;
    }
    EXPECT_EQ(Row(ConsoleRow() - 1), "Program not executable. Maximum is 6 categories.") << mode;
    EXPECT_GE(console.device.bells, 2);  // after the census, and the stop's own
    EXPECT_FALSE(pager.IsOpen());
  }
  // The limit of 6 applies to the groups that remain, so choosing two of the seven values is
  // accepted.
  ScriptedConsole console("S2\r7\rSEVEN\r1\rONE\r");
  ASSERT_TRUE(PrepareOn(seven));
  EXPECT_EQ(table.groupCount, 2);
  EXPECT_EQ(table.groupLabel[1], "ONE");
  EXPECT_EQ(table.groupLabel[2], "SEVEN");
}

TEST_F(DataPreparationTest, WithNoCaseStoredThePassIsSkippedWithAMessage) {
  // A record needs three fields, so "1 1" completes none. The last content has two complete
  // records, but their times 0 and -1 are invalid, which calls for a different message.
  const struct {
    std::string content;
    const char* message;
  } cases[] = {
      {"", "The data file holds no complete record."},
      {"1 1", "The data file holds no complete record."},
      {"0 1 1  -1 0 2", "No case to analyse: every selected case has a time of 0 or less."},
  };
  for (const auto& c : cases) {
    ScriptedConsole console("x");
    EXPECT_FALSE(PrepareOn(c.content)) << c.content;
    EXPECT_FALSE(pager.IsOpen());  // no report opened
    EXPECT_EQ(console.device.KeysLeft(), 0u);
    ConsoleShowAll();
    EXPECT_NE(console.device.transcript.find(c.message), std::string::npos) << console.device.transcript;
    EXPECT_NE(console.device.transcript.find("No analysis in this pass. Press any key to continue."),
              std::string::npos);
  }
}

TEST_F(DataPreparationTest, ASelectionThatLeavesEveryCaseOutIsSkipped) {
  // The x at the end is the key press that dismisses the notice.
  ScriptedConsole console("S1\r9\rNINE\rx");
  EXPECT_FALSE(PrepareOn("5 1 1  3 0 2"));
  EXPECT_FALSE(pager.IsOpen());
  ConsoleShowAll();
  EXPECT_NE(console.device.transcript.find("No case holds any of the selected values."), std::string::npos);
  EXPECT_EQ(console.device.KeysLeft(), 0u);
}

TEST_F(DataPreparationTest, ADataFileGoneBeforeALaterPassIsReported) {
  ExampleDirectory directory;
  {
    // The inner scope ends this console before the next one is made, so the later key count covers
    // the second pass alone.
    ScriptedConsole console(kExampleFirstPass);
    ASSERT_TRUE(PrepareData(false, settings, imported_, "", table, pager, counts_));
    pager.Close();
  }
  std::filesystem::remove("leukemia.dat");
  ScriptedConsole console(kExampleLaterOptions + "x");
  // Settings are carried over from the first pass, which is how the notice can still name the data
  // file.
  EXPECT_FALSE(PrepareData(true, settings, imported_, "", table, pager, counts_));
  EXPECT_EQ(console.device.KeysLeft(), 0u);
  ConsoleShowAll();
  EXPECT_NE(console.device.transcript.find("Can't open the data file LEUKEMIA.DAT."), std::string::npos)
      << console.device.transcript;
}

TEST_F(DataPreparationTest, APassWithNothingToAnalyseGoesOnToTheClosingQuestion) {
  ExampleDirectory directory;
  // Only WEEKS > 100 selected: no case.
  RunOptionAnswers options = ExampleRoles();
  // The digit after the value chooses the relation: 3 stood for "at least" in the first test, 6
  // stands for "greater than".
  options.selectCases = "Y" "WEEKS\r" "100\r" "6" "\r";
  options.title = "NONE\r";
  // The x dismisses the notice and N declines further analyses, so the program ends normally with
  // code 0.
  ScriptedDevice device(Keys(kExampleDataSet) + Keys(options) + "x" "N");
  EXPECT_EQ(RunProgram(device), 0);
  EXPECT_EQ(device.KeysLeft(), 0u);
  EXPECT_NE(device.transcript.find("No case to analyse: no record meets the case selection."), std::string::npos);
  EXPECT_NE(device.transcript.find("Do you want additional analyses with the same file? (Y/N) [N]"),
            std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("REPORT.TXT"));
}

TEST_F(DataPreparationTest, TheDictionaryQuestionComesUntilTheAnswerIsYes) {
  ExampleDirectory directory;
  // The variable list typed, the dictionary declined; then accepted with no name.
  PassAnswers first{.dataSet = {.dataFile = "LEUKEMIA.DAT\r",
                                .variables = "4\r" "PATIENT\rWEEKS\rRELAPSE\rDRUG\r" "\r",
                                .saveDictionary = "N"},
                    .options = ExampleRoles(),
                    .groups = "A" "\r\r",
                    .another = "\r"};
  first.options.selectCases = "N";
  first.options.title = "T\r";
  first.options.period = "W\r";
  PassAnswers later;
  later.options.destination = "\r" "REPORT.TXT\r" "Y";
  later.groups = "A" "\r\r";
  later.another = "\r";
  // Asked again before the next pass's run options: yes, with no name typed.
  const std::string dictionarySaved = "Y" "\r";
  PassAnswers last = later;
  last.another = "N";
  ScriptedDevice device(Keys(first) + dictionarySaved + Keys(later) + Keys(last));
  EXPECT_EQ(RunProgram(device), 0);
  EXPECT_EQ(device.KeysLeft(), 0u);
  const std::string question = "Do you want to save a dictionary file for this data set? (Y/N) ";
  // Three passes run but the question appears twice: declined in the first, accepted before the
  // second, and not repeated before the third.
  EXPECT_EQ(CountOf(device.transcript, question), 2);
}

}  // namespace
