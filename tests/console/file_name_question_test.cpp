/*
 * Runs the file name prompt and the overwrite question on scripted keystrokes and compares what
 * reaches the screen. Each row builds a console from its keys, makes one call and then records
 * transcript, bells and unread keys. A scripted check steers the name prompt, while the overwrite
 * question also depends on the shared commandOptions, set and cleared around each call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/command_options.h"
#include "console/file_name_question.h"
#include "support/scripted_console.h"

namespace {

// A check that gives its verdicts in turn and keeps the names it was shown.
struct ScriptedCheck {
  std::vector<FileNameVerdict> verdicts;
  std::vector<std::string> seen;
  // The callback captures this, so the struct must outlive it and stay in place.
  FileNameCheck Check() {
    return [this](const std::string& name) {
      seen.push_back(name);
      // The first name gets verdict 0; a call beyond the script makes at() throw.
      return verdicts.at(seen.size() - 1);
    };
  }
};

TEST(AskFileName, PromptFieldCheckNoticeAndAskAgain) {
  using enum FileNameAnswer;
  // In the last row the field takes 3 characters, so ABCDE leaves ABC; D and E must still be
  // consumed, since no key may remain.
  const struct {
    const char* what;
    FileNameQuestion question;
    const char* keys;
    std::vector<FileNameVerdict> verdicts;
    bool accepted;
    const char* transcript;
    std::vector<std::string> seen;
    int bells;
  } cases[] = {
      {"accepted at once", {"NAME? "}, "a.txt\r", {{Accept}}, true, "\nNAME? A.TXT", {"A.TXT"}, 0},
      {"a notice behind the name, then asked again", {"NAME? "}, "A\rB\r",
       {{AskAgain, "   NO."}, {Accept}}, true, "\nNAME? A   NO.\nNAME? B", {"A", "B"}, 1},
      {"a notice on a line of its own", {"NAME? "}, "A\rB\r",
       {{AskAgain, "   NO.", true}, {Accept}}, true, "\nNAME? A\n   NO.\nNAME? B", {"A", "B"}, 1},
      {"asked again without a word", {"NAME? "}, "\rB\r", {{AskAgain}, {Accept}}, true,
       "\nNAME? \nNAME? B", {"", "B"}, 0},
      {"given up after its notice", {"NAME? "}, "A\r", {{GiveUp, "   NO."}}, false, "\nNAME? A   NO.",
       {"A"}, 1},
      {"two line ends and a short field", {"SAVE? ", 2, 3}, "ABCDE\r", {{Accept}}, true,
       "\n\nSAVE? ABC", {"ABC"}, 0},
  };
  for (const auto& c : cases) {
    ScriptedConsole console(c.keys);
    ScriptedCheck check{c.verdicts, {}};
    std::string name = "OLD";  // every attempt starts from an empty field
    EXPECT_EQ(AskFileName(name, c.question, check.Check()), c.accepted) << c.what;
    const ScreenRecord screen = RecordScreen(console);
    EXPECT_EQ(screen.transcript, std::string(c.transcript) + "\n") << c.what;
    EXPECT_EQ(check.seen, c.seen) << c.what;
    // Giving up keeps the entry too: that row returns false with A in name.
    EXPECT_EQ(name, c.seen.back()) << c.what;
    EXPECT_EQ(screen.bells, c.bells) << c.what;
    EXPECT_EQ(screen.keysLeft, 0u) << c.what;
  }
}

// With a default of 0, Enter alone settles nothing, so the third row needs its n. With overwrite
// set, the answer is yes without a key, text or bell.
TEST(MayReplaceFile, TheQuestionItsDefaultAndTheCommandLine) {
  const struct {
    bool onNewLine;
    char defaultAnswer;
    bool beep;
    bool overwrite;
    const char* keys;
    bool replace;
    const char* transcript;
    int bells;
  } cases[] = {
      {true, 'N', false, false, "\r", false, "\n   The file already exists. Overwrite? (Y/N) [N]", 0},
      {true, 'N', false, false, "y", true, "\n   The file already exists. Overwrite? (Y/N) [Y]", 0},
      {false, 0, true, false, "\rn", false, "   The file already exists. Overwrite? (Y/N) [N]", 1},
      {false, 0, true, true, "", true, "", 0},
  };
  for (const auto& c : cases) {
    ScriptedConsole console(c.keys);
    commandOptions.overwrite = c.overwrite;
    EXPECT_EQ(MayReplaceFile(c.onNewLine, c.defaultAnswer, c.beep, {"report_file"}, "R.TXT"), c.replace) << c.keys;
    // The option is global and would otherwise carry over into later tests.
    commandOptions.overwrite = false;
    const ScreenRecord screen = RecordScreen(console);
    EXPECT_EQ(screen.transcript, std::string(c.transcript) + (*c.transcript ? "\n" : "")) << c.keys;
    EXPECT_EQ(screen.bells, c.bells) << c.keys;
    EXPECT_EQ(screen.keysLeft, 0u) << c.keys;
  }
}

}  // namespace
