/*
 * Plays the data file dialog with scripted keys and checks the settings it leaves and the screen
 * it draws. Run feeds the keys to a ScriptedConsole, hands the fixture's settings to
 * DefineDataFile, stores what comes back and records the screen for the test to read. The settings
 * outlive a Run, so the tests that loop start each case from what the case before left, while the
 * screen record is replaced each time.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "base/run_settings.h"
#include "base/build_settings.h"
#include "base/program_end.h"
#include "console/console.h"
#include "run/dialogs.h"
#include "support/golden.h"
#include "support/scratch_directory.h"
#include "support/scripted_console.h"
#include "support/text_count.h"

namespace {

// Variables are numbered from 1, and names beyond variableCount are left out.
std::vector<std::string> VariableList(const RunSettings& settings) {
  std::vector<std::string> names;
  for (int i = 1; i <= settings.variableCount; ++i) names.push_back(settings.variableName[i]);
  return names;
}

// Each name is ended by Enter, so an empty name is a bare \r.
std::string Names(const std::vector<std::string>& names) {
  std::string keys;
  for (const std::string& name : names) keys += name + "\r";
  return keys;
}

class DataFileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The files get lower-case names, while the dialog turns what is typed into capitals; opening
    // has to find them all the same.
    WriteBytes("leukemia.dat", ReadSourceFile("examples/leukemia.dat"));
    WriteBytes("leukemia.dic", ReadSourceFile("examples/LEUKEMIA.DIC"));
  }

  // Runs the dialog on the keys; false when it ended the program.
  bool Run(const std::string& keys) {
    ScriptedConsole console(keys);
    bool returned = true;
    try {
      settings = DefineDataFile(settings, imported);
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.exitCode, ExitCode::Normal);  // the user's own way out
      EXPECT_EQ(end.what, "");
      returned = false;
    }
    // Recorded on both ways out, so a test can read the screen of a dialog that ended the program.
    screen_ = RecordScreen(console);
    return returned;
  }

  ScratchDirectory scratch_;
  ScreenRecord screen_;
  ImportedData imported;
  RunSettings settings;
};

TEST_F(DataFileDialogTest, TitleScreenThenTypedVariableList) {
  // Numbers left from an earlier list would point at the wrong variables; they are set here to
  // show that a new list clears them to 0.
  settings.timeVariable = 2;
  settings.responseVariable = 3;
  settings.groupVariable = 4;
  settings.idVariable = 1;
  // In order: the data file, Enter for no dictionary, the count, three names, and Enter to take
  // the Y of Data Ok?.
  ASSERT_TRUE(Run("leukemia.dat\r\r3\rweeks\rrelapse\rdrug\r\r"));
  EXPECT_EQ(settings.dataFileName, "LEUKEMIA.DAT");
  EXPECT_EQ(VariableList(settings), std::vector<std::string>({"WEEKS", "RELAPSE", "DRUG"}));
  EXPECT_FALSE(settings.fromDictionary);
  EXPECT_EQ(settings.timeVariable + settings.responseVariable + settings.groupVariable +
                settings.idVariable,
            0);
  EXPECT_EQ(screen_.keysLeft, 0u);

  EXPECT_EQ(screen_.rows[4], "");
  EXPECT_EQ(screen_.rows[5], "VERTAL - KAPLAN-MEIER PRODUCT-LIMIT ESTIMATES OF S(t)");
  EXPECT_EQ(screen_.rows[6], "");
  EXPECT_EQ(screen_.rows[7], VERTAL_ORGANISATION_LINE);
  EXPECT_EQ(screen_.rows[8], VERTAL_AUTHORS_LINE);
  EXPECT_EQ(screen_.rows[9], "Release 11/88");
  EXPECT_EQ(screen_.rows[10], "");
  // The amount of memory is not fixed, so the row is matched by a pattern: a positive number
  // without leading zeros.
  EXPECT_TRUE(std::regex_match(screen_.rows[11], std::regex("Available memory is [1-9][0-9]* bytes\\.")))
      << screen_.rows[11];
  EXPECT_EQ(screen_.rows[12], "");
  EXPECT_EQ(screen_.rows[13], "Name of Data File? LEUKEMIA.DAT");
  EXPECT_EQ(screen_.rows[14], "Name of Dictionary File? ([ENTER] if none)");
  EXPECT_EQ(screen_.rows[15], "How many variables in file? 3");
  EXPECT_EQ(screen_.rows[16], "Name for variable    1? WEEKS");
  EXPECT_EQ(screen_.rows[18], "Name for variable    3? DRUG");
  EXPECT_EQ(screen_.rows[19], "Data Ok? (Y/N) [Y]");
}

TEST_F(DataFileDialogTest, DictionaryGivesTheListWithoutFurtherQuestions) {
  ASSERT_TRUE(Run("leukemia.dat\rleukemia.dic\r"));
  EXPECT_EQ(VariableList(settings), std::vector<std::string>({"PATIENT", "WEEKS", "RELAPSE", "DRUG"}));
  EXPECT_TRUE(settings.fromDictionary);
  EXPECT_EQ(settings.dictionaryName, "LEUKEMIA.DIC");
  EXPECT_EQ(screen_.transcript.find("How many variables"), std::string::npos);
  EXPECT_EQ(screen_.transcript.find("Data Ok?"), std::string::npos);
}

TEST_F(DataFileDialogTest, MissingDataFileIsAskedAgain) {
  // The name with a wildcard is refused like the missing file: each gets the notice, one bell and
  // the question again.
  ASSERT_TRUE(Run("nothere.dat\rlist?.dat\rleukemia.dat\rleukemia.dic\r"));
  EXPECT_NE(screen_.transcript.find("\nName of Data File? NOTHERE.DAT   Can't open the file.\n"
                             "Name of Data File? LIST?.DAT   Can't open the file.\n"
                             "Name of Data File? LEUKEMIA.DAT\n"),
            std::string::npos)
      << screen_.transcript;
  EXPECT_EQ(screen_.bells, 2);
  EXPECT_EQ(settings.dataFileName, "LEUKEMIA.DAT");
}

TEST_F(DataFileDialogTest, EmptyDataFileNameEndsTheProgram) {
  // The empty name still gets the notice and one bell. The eight characters after its Enter stay
  // unread, which shows that nothing is asked afterwards.
  EXPECT_FALSE(Run("\rnot read"));
  EXPECT_NE(screen_.transcript.find("\nName of Data File?    Can't open the file.\n"), std::string::npos)
      << screen_.transcript;
  EXPECT_EQ(screen_.bells, 1);
  EXPECT_EQ(screen_.keysLeft, 8u);
}

TEST_F(DataFileDialogTest, CountsOutsideThreeToTwoHundredAreRefused) {
  const std::string notice = "Minimum is 3 and maximum is 200. Press any key to continue.";
  struct Case {
    const char* count;
    bool accepted;
  } cases[] = {{"2", false}, {"3", true}, {"200", true}, {"201", false}, {"0", false}, {"-5", false}};
  for (const Case& c : cases) {
    std::vector<std::string> names;
    // A refused count is followed by a 3, so three names are typed; an accepted one needs as many
    // names as it says.
    const int asked = c.accepted ? std::stoi(c.count) : 3;
    for (int i = 1; i <= asked; ++i) names.push_back("V" + std::to_string(i));
    std::string keys = "leukemia.dat\r\r" + std::string(c.count) + "\r";
    if (!c.accepted) keys += " 3\r";  // a key for the notice, then a valid count
    ASSERT_TRUE(Run(keys + Names(names) + "\r")) << c.count;
    EXPECT_EQ(VariableList(settings), names) << c.count;
    EXPECT_EQ(CountOf(screen_.transcript, notice), c.accepted ? 0 : 1) << c.count << screen_.transcript;
    EXPECT_EQ(CountOf(screen_.transcript, "How many variables in file? "), c.accepted ? 1 : 2) << c.count;
    if (!c.accepted) {
      EXPECT_EQ(screen_.rows[25], "") << c.count;  // the notice is gone after its key
    }
  }
}

TEST_F(DataFileDialogTest, AnswerNAsksTheCountAndEveryNameAgainInEmptyFields) {
  // N takes effect without Enter, so the 4 right after it already goes into the count. The count
  // and the names are asked again, but not the files.
  ASSERT_TRUE(Run("leukemia.dat\r\r3\rA\rB\rC\rN4\rW\rX\rY\rZ\r\r"));
  EXPECT_EQ(VariableList(settings), std::vector<std::string>({"W", "X", "Y", "Z"}));
  EXPECT_EQ(CountOf(screen_.transcript, "How many variables in file? "), 2);
  EXPECT_NE(screen_.transcript.find("Data Ok? (Y/N) [N]\nHow many variables in file? 4\n"),
            std::string::npos)
      << screen_.transcript;
}

TEST_F(DataFileDialogTest, DuplicateNamesRestartTheWholeDialog) {
  // In A, B, A, B the first name matches the third and is reported, while the pair of Bs is not.
  // Two empty names give a message with nothing after the colon.
  struct Case {
    std::vector<std::string> names;
    const char* reported;
  } cases[] = {
      {{"A", "B", "A", "B"}, "DUPLICATE VARIABLES: A\n"},  // only the first pair
      {{"X", "Y", "Y"}, "DUPLICATE VARIABLES: Y\n"},
      {{"", "", "Z"}, "DUPLICATE VARIABLES:\n"},  // two empty names are equal
  };
  for (const Case& c : cases) {
    // The doubled names are typed through to the Y of Data Ok?, as the check comes after it. The
    // keys of the second round start over with the data file, since the dialog goes back to its
    // title screen.
    const std::string first =
        "leukemia.dat\r\r" + std::to_string(c.names.size()) + "\r" + Names(c.names) + "\r";
    ASSERT_TRUE(Run(first + "leukemia.dat\r\r3\rP\rQ\rR\r\r")) << c.reported;
    EXPECT_EQ(VariableList(settings), std::vector<std::string>({"P", "Q", "R"}));
    EXPECT_NE(screen_.transcript.find(std::string("Data Ok? (Y/N) [Y]\n") + c.reported), std::string::npos)
        << screen_.transcript;
    EXPECT_EQ(CountOf(screen_.transcript, "DUPLICATE VARIABLES:"), 1);
    // From the title screen: the data file and the dictionary are asked again.
    EXPECT_EQ(CountOf(screen_.transcript, "Available memory is "), 2);
    EXPECT_EQ(CountOf(screen_.transcript, "Name of Data File? "), 2);
    EXPECT_EQ(CountOf(screen_.transcript, "Name of Dictionary File? "), 2);
    EXPECT_EQ(screen_.bells, 1);
  }
}

}  // namespace
