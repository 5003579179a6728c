/*
 * Drives SaveDictionary and LoadDictionary with typed keys and checks the bytes on disk, the
 * screen text, the bells and the settings that result. Head builds the leading bytes of a
 * dictionary by hand, so files can be checked and malformed without going through the saving code.
 * The fixture's Save and Load each run under a fresh scripted console and copy its transcript and
 * bells into the fixture, while the settings carry over from one call to the next. File names are
 * relative to the scratch directory, which also lasts for the whole test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "base/run_settings.h"
#include "base/program_end.h"
#include "console/console.h"
#include "console/output_test_system.h"
#include "run/dictionary_file.h"
#include "support/golden.h"
#include "support/scratch_directory.h"
#include "support/scripted_console.h"

namespace {

const std::vector<std::string> kLeukemiaNames = {"PATIENT", "WEEKS", "RELAPSE", "DRUG"};
constexpr const char* kLeukemiaTitle = "6-MP VERSUS PLACEBO IN ACUTE LEUKAEMIA";
constexpr const char* kNotADictionary = "   That is not a dictionary file.";

// The settings count their variables from 1, so names[0] goes to variableName[1]. Names behind the
// new count are not wiped; VariableList stops at variableCount and does not see them.
void SetVariableList(RunSettings& settings, const std::vector<std::string>& names) {
  settings.variableCount = static_cast<std::int16_t>(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) settings.variableName[i + 1] = names[i];
}

std::vector<std::string> VariableList(const RunSettings& settings) {
  std::vector<std::string> names;
  for (int i = 1; i <= settings.variableCount; ++i) names.push_back(settings.variableName[i]);
  return names;
}

// Low byte first, and signed. Each byte goes through unsigned char before it is widened: a count
// of 200 is stored as C8 00, and where char is signed C8 would otherwise widen to -56 and give -56
// instead of 200.
int Integer16(const std::string& bytes, std::size_t at) {
  return static_cast<std::int16_t>(static_cast<unsigned char>(bytes[at]) |
                                   (static_cast<unsigned char>(bytes[at + 1]) << 8));
}

// The head of a dictionary: signature, end-of-text byte, count and slots.
std::string Head(int count, const std::vector<std::string>& names) {
  std::string bytes = "Dictionary file.\x1a";
  // Masking the low 16 bits lets impossible counts through as well: -1 becomes FF FF and 201
  // becomes C9 00. The count need not agree with the names given, which is how files with too few
  // names are made.
  bytes += static_cast<char>(count & 0xFF);
  bytes += static_cast<char>((count >> 8) & 0xFF);
  for (const std::string& name : names) {
    bytes += static_cast<char>(name.size());
    bytes += name;
    // Pads the slot to 8 bytes behind the length byte, 9 in all, so slot k (from 0) starts at
    // offset 19 + 9k. A name may have 8 characters at most, since 8 - size is unsigned and would
    // wrap to a huge length.
    bytes += std::string(8 - name.size(), '\0');
  }
  return bytes;
}

std::vector<std::string> NumberedNames(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) names.push_back("V" + std::to_string(i));
  return names;
}

class DictionaryFileTest : public ::testing::Test {
 protected:
  // Saves the current variable list and title under the typed name.
  void Save(const std::string& keys) {
    ScriptedConsole console(keys);
    SaveDictionary(settings);
    ConsoleShowAll();
    transcript_ = console.device.transcript;
    bells_ = console.device.bells;
  }

  // LoadDictionary's result, or the exit code of the stop (as -1 - code).
  int Load(const std::string& keys) {
    ScriptedConsole console(keys);
    int result = 0;
    try {
      result = LoadDictionary(settings) ? 1 : 0;
    } catch (const ProgramEnd& end) {
      // Three outcomes fit in one number: 1 for a loaded dictionary, 0 for none chosen, and a
      // negative number for a stop. The -1 keeps exit code 0 apart from the plain 0.
      result = -1 - end.exitCode;
      stopLine_ = end.what;
    }
    ConsoleShowAll();
    transcript_ = console.device.transcript;
    bells_ = console.device.bells;
    return result;
  }

  ScratchDirectory scratch_;
  std::string transcript_;
  // Set only when Load ends in a stop; a later Load that succeeds leaves the old text here.
  std::string stopLine_;
  int bells_ = 0;
  RunSettings settings;
};

TEST_F(DictionaryFileTest, FourVariablesMakeThreeHundredSeventyTwoBytesAndLoadBack) {
  SetVariableList(settings, kLeukemiaNames);
  settings.title = kLeukemiaTitle;
  Save("four.dic\r");
  EXPECT_EQ(transcript_, "\n\nName of Data File? FOUR.DIC\n");
  EXPECT_EQ(settings.dictionaryName, "FOUR.DIC");
  const std::string bytes = ReadBytes("FOUR.DIC");
  ASSERT_EQ(bytes.size(), 372u);
  EXPECT_EQ(bytes.substr(0, 19), Head(4, {}));
  EXPECT_EQ(bytes.substr(19, 9), std::string("\x07PATIENT\0", 9));
  // The fourth slot is at 19 + 3 * 9 = 46. The literal is split because D is a hexadecimal digit
  // and would otherwise be read as part of the escape before it.
  EXPECT_EQ(bytes.substr(46, 9), std::string("\x04" "DRUG\0\0\0\0", 9));
  // Behind the names everything is zero but the title, at 23 + 11n.
  EXPECT_EQ(bytes.substr(67, 1 + 38), "\x26" + std::string(kLeukemiaTitle));
  // The four slots end at 19 + 4 * 9 = 55. The title at 23 + 11 * 4 = 67 takes its length byte and
  // 38 characters, offsets 67 to 105, and is passed over.
  for (std::size_t at = 55; at < bytes.size(); ++at) {
    if (at >= 67 && at < 67 + 39) continue;
    ASSERT_EQ(bytes[at], '\0') << "offset " << at;
  }

  SetVariableList(settings, {"X", "Y", "Z"});
  EXPECT_EQ(Load("four.dic\r"), 1);
  EXPECT_EQ(VariableList(settings), kLeukemiaNames);
  EXPECT_EQ(settings.dictionaryName, "FOUR.DIC");
}

TEST_F(DictionaryFileTest, SizeFollowsTheCountAtBothLimits) {
  for (int count : {3, 200}) {
    SetVariableList(settings, NumberedNames(count));
    Save("limits.dic\r");
    const std::string bytes = ReadBytes("LIMITS.DIC");
    // 3 variables give 305 bytes and 200 give 13504.
    EXPECT_EQ(bytes.size(), 104u + 67u * count);
    EXPECT_EQ(Integer16(bytes, 17), count);
    SetVariableList(settings, {"X", "Y", "Z"});
    EXPECT_EQ(Load("limits.dic\r"), 1);
    EXPECT_EQ(VariableList(settings), NumberedNames(count));
    // The second round saves under the same name; were the file still there, the overwrite
    // question would come and the keys hold no answer to it.
    std::filesystem::remove("LIMITS.DIC");
  }
}

// The committed example dictionary is what SaveDictionary writes for the
// example data; VERTAL_UPDATE_GOLDEN=1 writes it anew.
TEST_F(DictionaryFileTest, ExampleDictionaryIsByteIdenticalToASavedOne) {
  SetVariableList(settings, kLeukemiaNames);
  settings.title = kLeukemiaTitle;
  Save("LEUKEMIA.DIC\r");
  const std::string saved = ReadBytes("LEUKEMIA.DIC");
  const char* update = std::getenv("VERTAL_UPDATE_GOLDEN");
  // The copy comes before the comparison, so an updating run compares the new file with itself and
  // passes.
  if (update && std::string(update) == "1") {
    std::filesystem::copy_file("LEUKEMIA.DIC", SourcePath("examples/LEUKEMIA.DIC"),
                               std::filesystem::copy_options::overwrite_existing);
  }
  EXPECT_EQ(saved, ReadSourceFile("examples/LEUKEMIA.DIC"));
}

TEST_F(DictionaryFileTest, ExistingFilesAreFoundWhateverTheCaseOfTheirName) {
  WriteBytes("leukemia.dic", ReadSourceFile("examples/LEUKEMIA.DIC"));
  EXPECT_EQ(Load("leukemia.dic\r"), 1);
  EXPECT_EQ(VariableList(settings), kLeukemiaNames);

  // Overwriting goes to the file found, not to a new one in upper case.
  SetVariableList(settings, {"A", "B", "C"});
  // The typed name becomes LEUKEMIA.DIC, which matches leukemia.dic on disk; Y then answers the
  // overwrite question.
  Save("Leukemia.Dic\rY");
  EXPECT_FALSE(std::filesystem::exists("LEUKEMIA.DIC"));
  EXPECT_EQ(ReadBytes("leukemia.dic").size(), 104u + 67u * 3);
}

TEST_F(DictionaryFileTest, RefusedFilesEndTheRunAndLeaveTheListAlone) {
  const std::string valid = Head(4, kLeukemiaNames);
  std::string longName = valid;
  longName[19] = 9;  // a length beyond the 8 bytes of the slot
  std::string controlCode = valid;
  controlCode[20] = 7;
  struct Case {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty file", ""},
      {"part of the signature", "Dictionary file"},
      {"wrong signature", "dictionary file.\x1a\x04" + valid.substr(19)},
      {"a text file", "Some other words in a text file, long enough to hold a head.\n"},
      {"signature only", valid.substr(0, 16)},
      {"half a count", valid.substr(0, 18)},
      {"count 2", Head(2, {"A", "B"})},
      {"count 201", Head(201, NumberedNames(201))},
      {"count 0", Head(0, {})},
      {"negative count", Head(-1, NumberedNames(3))},
      {"ends inside the names", valid.substr(0, valid.size() - 1)},
      {"ends before the names", valid.substr(0, 19)},
      {"200 names announced, 199 given", Head(200, NumberedNames(199))},
      {"name length 9", longName},
      {"control code in a name", controlCode},
  };
  for (const Case& c : cases) {
    // A fresh list of three for each case; it must still be there after the refusal, even where
    // the fault lies in the last name and the earlier ones were readable.
    SetVariableList(settings, {"X", "Y", "Z"});
    WriteBytes("BAD.DIC", c.bytes);
    EXPECT_EQ(Load("bad.dic\r"), -1 - ExitCode::NotADictionary) << c.what;
    EXPECT_EQ(stopLine_, "BAD.DIC is not a dictionary file") << c.what;
    EXPECT_EQ(transcript_, "\nName of Dictionary File? ([ENTER] if none) BAD.DIC\n" +
                               std::string(kNotADictionary) + "\n")
        << c.what;
    EXPECT_EQ(bells_, 1) << c.what;
    EXPECT_EQ(VariableList(settings), std::vector<std::string>({"X", "Y", "Z"})) << c.what;
  }
}

TEST_F(DictionaryFileTest, OnlyTheHeadIsRead) {
  // The altered bytes lie where loading does not look: offset 16 is the byte after the signature,
  // and 21 to 27 are the seven bytes of the first slot behind its one-letter name A. An empty name
  // and a name with a blank are accepted, unlike one with a control code.
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> names;
  } cases[] = {
      // The title, reals and integers behind the names are never read back.
      {"ends with its names", Head(3, {"A", "B", "C"}), {"A", "B", "C"}},
      {"other end-of-text byte", "Dictionary file.Z" + Head(3, {"A", "B", "C"}).substr(17),
       {"A", "B", "C"}},
      {"garbage past a name's length",
       Head(3, {"A", "B", "C"}).replace(21, 7, "JUNKJUN"), {"A", "B", "C"}},
      {"empty and full names", Head(3, {"", "ABCDEFGH", "A B"}), {"", "ABCDEFGH", "A B"}},
  };
  for (const Case& c : cases) {
    WriteBytes("HEAD.DIC", c.bytes);
    EXPECT_EQ(Load("head.dic\r"), 1) << c.what;
    EXPECT_EQ(VariableList(settings), c.names) << c.what;
  }
}

TEST_F(DictionaryFileTest, MissingNamesAreAskedAgainAndEnterMeansNone) {
  settings.dictionaryName = "OLD.DIC";
  // The third answer is a bare Enter, which gives up the question: the result is 0 and the old
  // dictionary name is cleared.
  EXPECT_EQ(Load("missing.dic\rwild*.dic\r\r"), 0);
  EXPECT_EQ(transcript_,
            "\nName of Dictionary File? ([ENTER] if none) MISSING.DIC   Can't open the file."
            "\nName of Dictionary File? ([ENTER] if none) WILD*.DIC   Can't open the file."
            "\nName of Dictionary File? ([ENTER] if none) \n");
  EXPECT_EQ(bells_, 2);
  EXPECT_EQ(settings.dictionaryName, "");
}

TEST_F(DictionaryFileTest, DictionaryNameHoldsThirtyFiveCharacters) {
  const std::string longName(40, 'A');
  WriteBytes(std::string(35, 'A'), Head(3, {"A", "B", "C"}));
  EXPECT_EQ(Load(longName + "\r"), 1);
  EXPECT_EQ(settings.dictionaryName, std::string(35, 'A'));
}

TEST_F(DictionaryFileTest, SavingOverAnExistingFileAsksFirst) {
  SetVariableList(settings, kLeukemiaNames);
  WriteBytes("OLD.DIC", "keep me");

  Save("old.dic\rxN");  // keys other than Y and N are not answers
  EXPECT_EQ(transcript_, "\n\nName of Data File? OLD.DIC   The file already exists. Overwrite? (Y/N) [N]\n");
  EXPECT_EQ(bells_, 1);
  EXPECT_EQ(ReadBytes("OLD.DIC"), "keep me");
  EXPECT_EQ(settings.dictionaryName, "");  // nothing was saved under that name

  Save("old.dic\rY");
  EXPECT_EQ(ReadBytes("OLD.DIC").size(), 372u);
  EXPECT_EQ(settings.dictionaryName, "OLD.DIC");
}

// Whatever the case of the typed name, the data file is refused before
// the overwrite question, and another name is asked for.
TEST_F(DictionaryFileTest, TheDataFileIsNeverReplacedByADictionary) {
  SetVariableList(settings, kLeukemiaNames);
  WriteBytes("trial.dat", "1 2 3\n");
  settings.dataFileName = "TRIAL.DAT";
  Save("trial.dat\rnew.dic\r");
  EXPECT_EQ(transcript_,
            "\n\nName of Data File? TRIAL.DAT   The file cannot be written: it is the data file."
            "\n\nName of Data File? NEW.DIC\n");
  EXPECT_EQ(bells_, 1);
  EXPECT_EQ(ReadBytes("trial.dat"), "1 2 3\n");
  EXPECT_EQ(ReadBytes("NEW.DIC").size(), 372u);
  EXPECT_EQ(settings.dictionaryName, "NEW.DIC");
}

TEST_F(DictionaryFileTest, NoNameWritesNothingAndAFailedWriteIsReported) {
  SetVariableList(settings, kLeukemiaNames);
  Save("\r");
  EXPECT_EQ(settings.dictionaryName, "");
  EXPECT_TRUE(std::filesystem::is_empty(scratch_.Path()));

}

// A save that fails is told on the screen, noted for standard error and
// the exit code, and leaves no file (an existing one as it was).
TEST_F(DictionaryFileTest, AFailedSaveIsToldNotedAndLeavesNoFile) {
  SetVariableList(settings, kLeukemiaNames);
  // Three ways to fail: a directory that is not there, a full device for a new file, and a full
  // device while replacing one. The fault is picked by part of the name, so FULL hits FULL.DIC.
  const struct {
    const char* keys;
    const char* before;  // the file OLD.DIC before, or nullptr
    const char* failWrite;
    const char* noted;
  } cases[] = {
      {"nodir/new.dic\r", nullptr, "", "the dictionary file NODIR/NEW.DIC could not be written: No such file or directory"},
      {"full.dic\r", nullptr, "FULL", "the dictionary file FULL.DIC could not be written: No space left on device"},
      {"old.dic\rY", "keep me", "OLD", "the dictionary file OLD.DIC could not be written: No space left on device"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove("OLD.DIC");
    if (c.before) WriteBytes("OLD.DIC", c.before);
    FaultyOutputSystem system;
    system.failWrite = c.failWrite;
    // The list of failures outlives a save, so it is emptied for the count of one below to mean
    // this save alone.
    ClearOutputFailures();
    Save(c.keys);
    std::string unwrapped = transcript_;  // the notice may be broken at the screen's edge
    std::erase(unwrapped, '\n');
    EXPECT_NE(unwrapped.find("   Can't write the file."), std::string::npos) << c.keys << transcript_;
    EXPECT_EQ(settings.dictionaryName, "") << c.keys;
    ASSERT_EQ(OutputFailures().size(), 1u) << c.keys;
    EXPECT_EQ(OutputFailures()[0], c.noted);
    EXPECT_EQ(scratch_.Entries(), c.before ? "OLD.DIC" : "") << c.keys;
    if (c.before) {
      EXPECT_EQ(ReadBytes("OLD.DIC"), c.before);
    }
  }
  // Leaves no noted failure behind for later tests in the same process.
  ClearOutputFailures();
}

// A link or a device is refused at the question, told there and noted for
// standard error, and another name is asked for; what it names is untouched.
TEST_F(DictionaryFileTest, ALinkOrADeviceIsRefusedAndAskedAgain) {
  SetVariableList(settings, kLeukemiaNames);
  WriteBytes("victim", "precious");
  // The link points at an existing file, so a save that followed it would overwrite victim.
  ASSERT_EQ(symlink("victim", "LINK.DIC"), 0);
  ClearOutputFailures();
  // The device is found although its name is turned to /DEV/NULL, so directories are matched
  // without regard to case as well.
  Save("link.dic\r/dev/null\rnew.dic\r");
  EXPECT_EQ(transcript_,
            "\n\nName of Data File? LINK.DIC   The file cannot be written: it is a symbolic link"
            "\n\nName of Data File? /DEV/NULL   The file cannot be written: it is a device"
            "\n\nName of Data File? NEW.DIC\n");
  EXPECT_EQ(ReadBytes("victim"), "precious");
  EXPECT_EQ(ReadBytes("NEW.DIC").size(), 372u);
  EXPECT_EQ(RefusedFiles().size(), 2u);
  EXPECT_TRUE(OutputFailures().empty());  // the run is not failed by a name asked again
  ClearOutputFailures();
}

}  // namespace
