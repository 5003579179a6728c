/*
 * Checks how the field routines take answers from an installed source instead of the keyboard.
 * FixedAnswers looks up a question in a map, while Installed registers it together with the flag
 * that says whether a terminal is there. A read asks the source first; with no answer found, that
 * flag decides between typed keys and a default, fallback or stop. Stops arrive as SourceStop
 * exceptions, so a test can compare their text. The source and console are set up before
 * Installed, which is destroyed before them.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>

#include "base/real_types.h"
#include "console/answer_source.h"
#include "console/console.h"
#include "console/field_input.h"
#include "console/screen_setup.h"
#include "support/scripted_console.h"

namespace {

// How a source ended the run, caught by the test in place of the stop.
struct SourceStop {
  // The question's name, a colon and the reason, such as "count: missing".
  std::string line;
};

// A source of fixed answers by key; a stop is thrown as SourceStop.
class FixedAnswers : public AnswerSource {
 public:
  explicit FixedAnswers(std::map<std::string, std::string> answers) : answers_(std::move(answers)) {}
  std::optional<std::string> Answer(const Question& question) override {
    // An absent name gives nullopt, which means no answer was supplied; that is distinct from a
    // supplied empty text.
    const auto found = answers_.find(Name(question));
    if (found == answers_.end()) return std::nullopt;
    return found->second;
  }
  // Throwing keeps control from returning to the field routine, so a refused answer cannot be used
  // afterwards.
  void Refuse(const Question& question, const std::string& why) override { throw SourceStop{Name(question) + ": " + why}; }
  void Missing(const Question& question) override { throw SourceStop{Name(question) + ": missing"}; }

 private:
  // Entry 0 means a question without a number, so {"title"} becomes "title" and {"labels", 2}
  // becomes "labels#2". An answer stored under the bare key is therefore not found for a numbered
  // entry.
  static std::string Name(const Question& question) {
    return std::string(question.key) + (question.entry != 0 ? "#" + std::to_string(question.entry) : "");
  }
  std::map<std::string, std::string> answers_;
};

// The source installed for one test, taken away at its end.
class Installed {
 public:
  // The address of the source is handed over, so the source must outlive this object.
  Installed(FixedAnswers& source, bool terminal) { SetAnswerSource(&source, terminal); }
  ~Installed() {
    // Both the source and the log of accepted answers are global to the tests; without this reset
    // the next case would start with a dangling source or old answers.
    SetAnswerSource(nullptr, true);
    ClearPassAnswers();
  }
};

// One field read at row 3 behind its prompt, as a dialog reads it.
enum class Field { Text, Integer, Real, Choice };
struct FieldCase {
  const char* what;
  Field field;
  Question question;
  std::string fileAnswer;  // none when empty
  bool terminal;
  std::string keys;        // typed, when the field reads keys
  std::string shown;       // the row after the field: prompt and answer
  std::string result;      // the answer returned, as text
  std::string stop;        // the source's stop instead, when not empty
};

// Gives each field fixed limits that the table's expectations rely on: 8 characters of text,
// integers from 1 to 15 with no default, and reals shown with 3 decimals.
std::string ReadOne(Field field, const Question& question) {
  switch (field) {
    case Field::Text: {
      // The start text tells a replaced field from an untouched one: Enter alone returns "OLD".
      std::string text = "OLD";
      ReadTextField(text, "", 8, question);
      return text;
    }
    case Field::Integer: return std::to_string(ReadInteger(0, 1, 15, question));
    // std::to_string prints six decimals, so the answer 2e3 is compared as "2000.000000".
    case Field::Real: return std::to_string(static_cast<double>(ReadReal(StoredReal(0), 3, question)));
    // The key "mode" selects four choices without a default; other keys get YN with Y as the
    // default.
    case Field::Choice: return std::string(1, ReadChoice(question.key == "mode" ? 0 : 'Y', question.key == "mode" ? "RCSA" : "YN", question));
  }
  return {};
}

TEST(AnswerSource, AFileAnswerIsTakenAsIfTypedAndCheckedAsTyped) {
  const FieldCase cases[] = {
      {"a text answer replaces the field's text, upper-cased", Field::Text, {"title"}, "weeks", false, "", "Q? WEEKS", "WEEKS", ""},
      {"a text too long for its field", Field::Text, {"title"}, "NINECHARS", false, "", "", "", "title: \"NINECHARS\" is longer than its field of 8 characters"},
      {"a control character cannot be typed", Field::Text, {"title"}, "A\tB", false, "", "", "", "title: \"A\tB\" holds a character that cannot be typed in its field"},
      {"no answer and no terminal: Enter on the field", Field::Text, {"title"}, "", false, "", "Q? OLD", "OLD", ""},
      {"no answer with a terminal: the keys are read", Field::Text, {"title"}, "", true, "\x1bnew\r", "Q? NEW", "NEW", ""},
      {"an integer in range", Field::Integer, {"count"}, "15", false, "", "Q? 15", "15", ""},
      {"an integer out of range", Field::Integer, {"count"}, "16", false, "", "", "", "count: \"16\" is not a whole number from 1 to 15"},
      {"an empty integer field without a terminal has no default", Field::Integer, {"count"}, "", false, "", "", "", "count: missing"},
      {"a number in the real field's form", Field::Real, {"cut"}, "2e3", false, "", "Q? 2E3", "2000.000000", ""},
      {"a number the field refuses", Field::Real, {"cut"}, ".5", false, "", "", "", "cut: \".5\" is not a number"},
      {"a choice letter, lower case taken", Field::Choice, {"yes"}, "n", false, "", "Q? [N]", "N", ""},
      {"a letter not among the choices", Field::Choice, {"yes"}, "X", false, "", "", "", "yes: \"X\" is not one of the answers YN"},
      {"no answer: the default in brackets", Field::Choice, {"yes"}, "", false, "", "Q? [Y]", "Y", ""},
      {"no answer and no default, not a yes or no", Field::Choice, {"mode"}, "", false, "", "", "", "mode: missing"},
      {"a confirmation is taken even at a terminal", Field::Choice, {}, "", true, "", "Q? [Y]", "Y", ""},
  };
  for (const FieldCase& c : cases) {
    std::map<std::string, std::string> answers;
    // An empty fileAnswer stays out of the map, so the source reports no answer rather than an
    // empty one.
    if (!c.fileAnswer.empty()) answers[std::string(c.question.key)] = c.fileAnswer;
    FixedAnswers source(answers);
    ScriptedConsole console(c.keys);
    Installed installed(source, c.terminal);
    ConsoleGoto(1, 3);
    ConsoleWrite("Q? ");
    std::string result, stop;
    // Only a source's stop is caught. A field that wrongly read keys from an empty script would
    // raise InputEnded, which escapes and fails the test; the confirmation row at a terminal
    // depends on this.
    try {
      result = ReadOne(c.field, c.question);
    } catch (const SourceStop& end) {
      stop = end.line;
    }
    // Compared in every case, so an unexpected stop shows its text here; the result and row count
    // only when the field was meant to finish.
    EXPECT_EQ(stop, c.stop) << c.what;
    if (c.stop.empty()) {
      EXPECT_EQ(result, c.result) << c.what;
      EXPECT_EQ(Row(3), c.shown) << c.what;
    }
    EXPECT_EQ(console.device.KeysLeft(), 0u) << c.what;
  }
}

// Unlike the "mode" row above, a question of kind Whether has an answer to fall back on when
// neither file, default nor terminal gives one.
TEST(AnswerSource, AYesOrNoWithoutADefaultTakesNo) {
  FixedAnswers source({});
  ScriptedConsole console;
  Installed installed(source, false);
  EXPECT_EQ(ReadChoice(0, "YN", {"save_dictionary", QuestionKind::Whether}), 'N');
}

// The question's third member is the fallback. Without a terminal it becomes the label "2.5"; with
// one, Enter on the empty field is the user's own answer and leaves the label empty.
TEST(AnswerSource, AFallbackLabelsAnEmptyFieldOnlyWithoutATerminal) {
  FixedAnswers source({});
  for (const bool terminal : {false, true}) {
    ScriptedConsole console(terminal ? "\r" : "");
    Installed installed(source, terminal);
    std::string label;
    ReadTextField(label, "", 8, {"labels", 1, "2.5"});
    EXPECT_EQ(label, terminal ? "" : "2.5") << terminal;
  }
}

// Both sources of answers are logged: "title" comes from the map, while "labels" entry 2 is not in
// it and takes the typed x, logged upper-cased. A question without an entry number is logged under
// entry 0.
TEST(AnswerSource, TheAcceptedAnswersAreLoggedByKey) {
  FixedAnswers source(std::map<std::string, std::string>{{"title", "T"}});
  ScriptedConsole console("x\r");
  Installed installed(source, true);
  std::string title, other;
  ReadTextField(title, "", 8, {"title"});
  ReadTextField(other, "", 8, {"labels", 2});
  ReadChoice('Y', "YN");  // a confirmation is not an answer of the pass
  const AnswerLog expected = {{{"labels", 2}, "X"}, {{"title", 0}, "T"}};
  EXPECT_EQ(PassAnswers(), expected);
}

// One blank is ready in both rounds; it stays unread without a terminal and is consumed with one.
TEST(AnswerSource, NothingWaitsForAKeyWithoutATerminal) {
  FixedAnswers source({});
  for (const bool terminal : {false, true}) {
    ScriptedConsole console(" ");
    Installed installed(source, terminal);
    WaitForKey();
    EXPECT_EQ(console.device.KeysLeft(), terminal ? 0u : 1u) << terminal;
  }
}

// AnswerRefused returns false after a typed answer, leaving the dialog to ask again, but passes a
// file's answer on to Refuse, which throws here.
TEST(AnswerSource, ARefusalOfATypedAnswerIsTheDialogsToTell) {
  FixedAnswers source(std::map<std::string, std::string>{{"time_variable", "TIMEX"}});
  ScriptedConsole console("WEEKS\r");
  Installed installed(source, true);
  std::string name;
  ReadTextField(name, "", 8, {"group_variable"});  // typed
  EXPECT_FALSE(AnswerRefused({"group_variable"}, "not in the list"));
  ReadTextField(name, "", 8, {"time_variable"});  // from the file
  try {
    AnswerRefused({"time_variable"}, "no variable TIMEX");
    ADD_FAILURE() << "a file's refused answer went on";
  } catch (const SourceStop& end) {
    EXPECT_EQ(end.line, "time_variable: no variable TIMEX");
  }
}

}  // namespace
