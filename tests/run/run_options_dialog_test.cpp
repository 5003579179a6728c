#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/run_settings.h"
#include "console/console.h"
#include "run/dialogs.h"
#include "run/imported_data.h"
#include "support/dialog_keys.h"
#include "support/golden.h"
#include "support/scratch_directory.h"
#include "support/scripted_console.h"
#include "support/text_count.h"

namespace {

// PATIENT 1, WEEKS 2, RELAPSE 3, DRUG 4.
const std::vector<std::string> kNames = {"PATIENT", "WEEKS", "RELAPSE", "DRUG"};

constexpr const char* kNotInList = "   Variable not in data list! Press any key to continue.";
constexpr const char* kDeclared = "Variable already declared.  Press any key to continue.";
constexpr const char* kTextTime = "   Variable holds text, not times! Press any key to continue.";

// A first pass that answers every question away from its default.
const std::string kFirstPassKeys = Keys(RunOptionAnswers{
    .time = "weeks\r",
    .response = "relapse\r",
    .uncensoredCode = "1\r",
    .group = "drug\r",
    .id = "patient\r",
    .selectCases = "Ydrug\r2\r3\r",  // DRUG >= 2, confirmed by Enter
    .title = "remission\r",
    .cutpoint = "20\r",
    .period = "weeks\r",
    .destination = "P",
    .symbolsOff = "Y",
    .automaticAxis = "N40\r",
    .printAllTimes = "N3\r5\r10\r20\r",
});
// Enter at every question of a later pass, but for the axis maximum, which
// is asked afresh.
const std::string kEnterEverywhereKeys = Keys(RunOptionAnswers{.automaticAxis = "\r40\r"});

// The transcript without the title box, whose box characters are not text.
std::string WithoutTitleBox(const std::string& transcript) {
  std::string plain;
  std::size_t at = 0;
  while (at < transcript.size()) {
    std::size_t end = transcript.find('\n', at);
    if (end == std::string::npos) end = transcript.size() - 1;
    std::string line = transcript.substr(at, end - at + 1);
    bool box = false;
    for (char c : line) box = box || static_cast<unsigned char>(c) > 127;
    if (!box) plain += line;
    at = end + 1;
  }
  return plain;
}

class RunOptionsDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { StartAfresh(); }

  // No answer yet, the variable list of kNames.
  void StartAfresh() {
    settings = RunSettings();
    settings.variableCount = static_cast<std::int16_t>(kNames.size());
    for (std::size_t i = 0; i < kNames.size(); ++i) settings.variableName[i + 1] = kNames[i];
  }

  // Runs the dialog; false when the keys ran out before it returned, the
  // screen then showing where it waited.
  bool Run(bool sameFile, const std::string& keys) {
    ScriptedConsole console(keys);
    bool returned = true;
    try {
      settings = DefineRunOptions(settings, sameFile, imported, "");
    } catch (const InputEnded&) {
      returned = false;
    }
    screen_ = RecordScreen(console);
    return returned;
  }

  ScreenRecord screen_;
  ImportedData imported;
  RunSettings settings;
};

// The first pass answers every question away from its default; a second
// pass with Enter everywhere takes every answer offered, but for the
// restriction, which is off unless asked for again, and "Print all time
// values?", where Enter prints all and keeps the chosen values.
TEST_F(RunOptionsDialogTest, EachPassStoresEveryAnswer) {
  const struct {
    const char* golden;
    bool secondPass;
    bool restrictCases;
    int restrictionVariable;
    Relation relation;
    bool printAllTimes;
  } cases[] = {
      {"run_options_first_pass.txt", false, true, 4, Relation::AtLeast, false},
      {"run_options_second_pass.txt", true, false, 0, Relation::None, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.golden);
    StartAfresh();
    ASSERT_TRUE(Run(false, kFirstPassKeys));
    if (c.secondPass) {
      ASSERT_TRUE(Run(true, kEnterEverywhereKeys));
    }
    EXPECT_TRUE(MatchesGolden(c.golden, WithoutTitleBox(screen_.transcript)));
    EXPECT_EQ(settings.timeVariable, 2);
    EXPECT_EQ(settings.responseVariable, 3);
    EXPECT_EQ(settings.uncensoredCode, StoredReal(1));
    EXPECT_EQ(settings.groupVariable, 4);
    EXPECT_EQ(settings.idVariable, 1);
    EXPECT_EQ(settings.restrictCases, c.restrictCases);
    EXPECT_EQ(settings.restrictionVariable, c.restrictionVariable);
    if (c.restrictCases) {
      EXPECT_EQ(settings.restrictionValue, StoredReal(2));
    }
    EXPECT_EQ(settings.relationOperator, c.relation);
    EXPECT_EQ(settings.title, "REMISSION");
    EXPECT_EQ(settings.mstCutpoint, StoredReal(20));
    EXPECT_EQ(settings.timePeriod, "WEEKS");
    EXPECT_EQ(settings.outputDestination, ReportDestination::Printer);
    EXPECT_FALSE(settings.plotSymbols);
    EXPECT_TRUE(settings.manualTimeAxis);
    EXPECT_EQ(settings.axisMaxTime, StoredReal(40));  // typed in each pass: it is asked afresh
    EXPECT_EQ(settings.printAllTimes, c.printAllTimes);
    EXPECT_EQ(settings.chosenTimeCount, 3);
    EXPECT_EQ(settings.chosenTime[1], StoredReal(5));
    EXPECT_EQ(settings.chosenTime[2], StoredReal(10));
    EXPECT_EQ(settings.chosenTime[3], StoredReal(20));
  }
}

// A first pass offers no uncensored code, even one the settings hold; a
// later pass offers the one it holds.
TEST_F(RunOptionsDialogTest, UncensoredCodeFieldIsEmptyOnlyInTheFirstPass) {
  const struct {
    bool sameFile;
    int time, response;  // the roles the settings hold
    const char* keys;
    const char* field;
  } cases[] = {
      {false, 0, 0, "weeks\rrelapse\r", "Value for uncensored (RESPONSE CODE)? __________"},
      {true, 2, 3, "\r\r", "Value for uncensored (RESPONSE CODE)? 1.000_____"},
  };
  for (const auto& c : cases) {
    settings.uncensoredCode = 1;
    settings.timeVariable = static_cast<std::int16_t>(c.time);
    settings.responseVariable = static_cast<std::int16_t>(c.response);
    EXPECT_FALSE(Run(c.sameFile, c.keys)) << c.keys;
    EXPECT_EQ(screen_.rows[8], c.field);
  }
}

TEST_F(RunOptionsDialogTest, RefusedRoleNamesStayInTheFieldForCorrection) {
  RunOptionAnswers answers = RunOptionAnswers::FirstPass();
  answers.time = "week\r S\r";                      // not in the list, then completed
  answers.response = "weeks\r \x1b[Hrelapse\r";     // the time variable again
  answers.uncensoredCode = "1\r";
  answers.group = "relapse\r \x7f\x7f\x7f\x7f\x7f\x7f\x7f" "drug\r";
  answers.id = "x\r";
  ASSERT_TRUE(Run(false, Keys(answers)));
  EXPECT_EQ(screen_.rows[6], "Name for Time variable ? WEEKS");
  EXPECT_EQ(screen_.rows[7], "Name for Response variable ? RELAPSE");
  EXPECT_EQ(screen_.rows[8], "Value for uncensored (RESPONSE CODE)? 1");
  EXPECT_EQ(screen_.rows[9], "Name for Group variable ? DRUG");
  EXPECT_EQ(screen_.rows[10], "Name for Identification variable ? X");
  EXPECT_EQ(screen_.rows[25], "");
  EXPECT_EQ(CountOf(screen_.transcript, kNotInList), 1);
  EXPECT_EQ(CountOf(screen_.transcript, kDeclared), 2);
  EXPECT_EQ(screen_.bells, 3);
  EXPECT_EQ(settings.timeVariable, 2);
  EXPECT_EQ(settings.responseVariable, 3);
  EXPECT_EQ(settings.groupVariable, 4);
}

// The codes of a file's text levels only number them in sorted order:
// they are no times. A text response, group, identification or
// restriction is what such a file is read for.
TEST_F(RunOptionsDialogTest, ATextVariableIsRefusedOnlyAsTheTime) {
  ScratchDirectory scratch;
  WriteBytes("TEXTS.CSV", "patient,weeks,relapse,drug\nP1,6,yes,a\nP2,7,no,b\nP3,10,yes,a\n");
  settings = RunSettings();
  settings.dataFileName = "TEXTS.CSV";
  ASSERT_EQ(ImportDataFile(settings, imported), DataFileAnswer::Imported);
  RunOptionAnswers answers = RunOptionAnswers::FirstPass();
  answers.time = "drug\r \x1bweeks\r";  // refused, then emptied by Esc and corrected
  answers.response = "relapse\r";
  answers.uncensoredCode = "2\r";
  answers.group = "drug\r";
  answers.id = "patient\r";
  answers.selectCases = "Ypatient\r2\r1\r";
  const bool returned = Run(false, Keys(answers));
  ForgetImportedData(imported);
  ASSERT_TRUE(returned);
  EXPECT_EQ(CountOf(screen_.transcript, kTextTime), 1);
  EXPECT_EQ(screen_.bells, 1);
  EXPECT_EQ(settings.timeVariable, 2);
  EXPECT_EQ(settings.responseVariable, 3);
  EXPECT_EQ(settings.groupVariable, 4);
  EXPECT_EQ(settings.idVariable, 1);
  EXPECT_EQ(settings.restrictionVariable, 1);
}

// A first pass with the three roles typed: WEEKS, RELAPSE, DRUG.
RunOptionAnswers RolesTyped() {
  RunOptionAnswers answers = RunOptionAnswers::FirstPass();
  answers.time = "weeks\r";
  answers.response = "relapse\r";
  answers.group = "drug\r";
  return answers;
}

TEST_F(RunOptionsDialogTest, IdentificationTakesAnyNameSilently) {
  struct Case {
    const char* typed;
    int index;
  } cases[] = {{"NOSUCH", 0}, {"", 0}, {"WEEKS", 2}, {"patient", 1}};
  for (const Case& c : cases) {
    settings.timeVariable = settings.responseVariable = settings.groupVariable = 0;
    settings.idVariable = 3;  // shown in the field, emptied by Esc
    RunOptionAnswers answers = RolesTyped();
    answers.id = "\x1b" + std::string(c.typed) + "\r";
    ASSERT_TRUE(Run(false, Keys(answers)));
    EXPECT_EQ(settings.idVariable, c.index) << c.typed;
    EXPECT_EQ(screen_.bells, 0) << c.typed;
    EXPECT_EQ(screen_.rows[11], "Select Cases For Analysis? (Y/N) [N]") << c.typed;
  }
}

TEST_F(RunOptionsDialogTest, AnEmptyNameInTheListIsChosenByAnEmptyAnswer) {
  settings.variableName[3].clear();
  RunOptionAnswers answers = RunOptionAnswers::FirstPass();
  answers.time = "weeks\r";
  answers.group = "drug\r";
  ASSERT_TRUE(Run(false, Keys(answers)));
  EXPECT_EQ(settings.responseVariable, 3);
}

TEST_F(RunOptionsDialogTest, RestrictionIsAskedUntilConfirmed) {
  RunOptionAnswers answers = RolesTyped();
  answers.selectCases =
      "Y"
      "nosuch\r drug\r2\r3N"  // the name field starts empty after a refusal
      "weeks\r5\r6"          // and again after "N"; a role variable will do
      "\r";                   // confirmed
  ASSERT_TRUE(Run(false, Keys(answers)));
  EXPECT_TRUE(settings.restrictCases);
  EXPECT_EQ(settings.restrictionVariable, 2);
  EXPECT_EQ(settings.restrictionValue, StoredReal(5));
  EXPECT_EQ(settings.relationOperator, Relation::Greater);
  EXPECT_EQ(CountOf(screen_.transcript, kNotInList), 1);
  const std::string plain = WithoutTitleBox(screen_.transcript);
  EXPECT_NE(plain.find("Name of variable for restriction ? DRUG\n"
                       "Value for discrimination ? 2\n"
                       "1)  =   2)  <>   3)  >=   4)  <=   5)  <   6)  >\n"
                       "Select relation operand above ? [3]\n"
                       "Data Ok? (Y/N) [N]\n"
                       "Name of variable for restriction ? WEEKS\n"
                       "Value for discrimination ? 5\n"),
            std::string::npos)
      << plain;
}

// A restriction set up and then declined on the dialog's second round
// leaves no relation behind for the front page to show.
TEST_F(RunOptionsDialogTest, ARestrictionDeclinedAfterNToTheWholeDialogLeavesNoTrace) {
  RunOptionAnswers first = RolesTyped();
  first.selectCases = "Ydrug\r2\r3\r";
  first.cutpoint = "20\r";
  first.destination = "P";
  first.dataOk = "N";
  RunOptionAnswers second;
  second.uncensoredCode = "1\r";  // a first pass's code is asked afresh
  second.selectCases = "N";
  ASSERT_TRUE(Run(false, Keys(first) + Keys(second)));
  EXPECT_NE(screen_.transcript.find("Select Cases For Analysis? (Y/N) [N]"), std::string::npos);
  EXPECT_FALSE(settings.restrictCases);
  EXPECT_EQ(settings.restrictionVariable, 0);
  EXPECT_EQ(settings.restrictionValue, StoredReal(0));
  EXPECT_EQ(settings.relationOperator, Relation::None);
}

// Earlier answers as a pass on the same file finds them, with three
// chosen time values and a stray value behind them.
void SetEarlierAnswers(RunSettings& settings) {
  settings.timeVariable = 2;
  settings.responseVariable = 3;
  settings.groupVariable = 4;
  settings.uncensoredCode = 1;
  settings.mstCutpoint = 20;
  settings.outputDestination = ReportDestination::Printer;
  settings.chosenTimeCount = 3;
  settings.chosenTime[1] = 5;
  settings.chosenTime[2] = 10;
  settings.chosenTime[3] = 20;
  settings.chosenTime[20] = 9;
}

std::string FirstIntegers(int count) {
  std::string keys;
  for (int i = 1; i <= count; ++i) keys += std::to_string(i) + "\r";
  return keys;
}

TEST_F(RunOptionsDialogTest, ADifferentCountOfTimeValuesClearsTheOldOnes) {
  struct Case {
    const char* what;
    std::string printAllTimes;
    int count;
    std::vector<float> values;  // entries 1 to 3 and 20
    int countPrompts;
  } cases[] = {
      {"same count keeps them", "N\r\r\r\r", 3, {5, 10, 20, 9}, 1},
      {"other count clears all", "N\x7f" "2\r7\r8\r", 2, {7, 8, 0, 0}, 1},
      {"0 and 16 asked again", "N\x7f" "0\r\x7f" "16\r\x7f" "1\r4\r", 1, {4, 0, 0, 0}, 3},
      {"15 is the most", "N\x7f" "15\r" + FirstIntegers(15), 15, {1, 2, 3, 0}, 1},
      {"all times leave them", "\r", 3, {5, 10, 20, 9}, 0},
  };
  for (const Case& c : cases) {
    StartAfresh();
    SetEarlierAnswers(settings);
    ASSERT_TRUE(Run(true, Keys(RunOptionAnswers{.printAllTimes = c.printAllTimes}))) << c.what;
    EXPECT_EQ(settings.chosenTimeCount, c.count) << c.what;
    EXPECT_EQ(settings.chosenTime[1], StoredReal(c.values[0])) << c.what;
    EXPECT_EQ(settings.chosenTime[2], StoredReal(c.values[1])) << c.what;
    EXPECT_EQ(settings.chosenTime[3], StoredReal(c.values[2])) << c.what;
    EXPECT_EQ(settings.chosenTime[20], StoredReal(c.values[3])) << c.what;
    EXPECT_EQ(CountOf(screen_.transcript, "Enter number of time values? "), c.countPrompts) << c.what;
    EXPECT_EQ(CountOf(screen_.transcript, "Invalid Number"), 0) << c.what;
    EXPECT_EQ(screen_.bells, 0) << c.what;
  }
}

TEST_F(RunOptionsDialogTest, ScreenOutputWarnsBeforeTheConfirmation) {
  struct Case {
    char destination;
    bool warned;
  } cases[] = {{'S', true}, {'P', false}};
  for (const Case& c : cases) {
    SetEarlierAnswers(settings);
    ASSERT_TRUE(Run(true, Keys(RunOptionAnswers{.destination = std::string(1, c.destination)}))) << c.destination;
    const std::string warning =
        "Warning: To exit after graph is displayed press any key\n\nData Ok? (Y/N) [Y]\n";
    EXPECT_EQ(CountOf(screen_.transcript, warning), c.warned ? 1 : 0) << c.destination << screen_.transcript;
  }
}

TEST_F(RunOptionsDialogTest, AnswerNAsksEverythingAgainWithTheAnswersJustGiven) {
  // The uncensored code of a first pass is asked afresh; 1 typed into a
  // field still showing 1.000 would give 1.0001.
  RunOptionAnswers first = RolesTyped();
  first.title = "trial\r";
  first.cutpoint = "20\r";
  first.destination = "P";
  first.dataOk = "N";
  RunOptionAnswers second;
  second.uncensoredCode = "1\r";
  ASSERT_TRUE(Run(false, Keys(first) + Keys(second)));
  EXPECT_EQ(CountOf(screen_.transcript, "Name for Time variable ? WEEKS\n"), 2);
  EXPECT_EQ(CountOf(screen_.transcript, "Title is ? TRIAL\n"), 2);
  EXPECT_EQ(CountOf(screen_.transcript, "Output to Printer, Screen or File? (P/S/F) [P]\n"), 2);
  EXPECT_EQ(CountOf(screen_.transcript, "Data Ok? (Y/N) "), 2);
  EXPECT_EQ(settings.uncensoredCode, StoredReal(1));
  EXPECT_EQ(settings.groupVariable, 4);
  EXPECT_EQ(settings.title, "TRIAL");
}

}  // namespace
