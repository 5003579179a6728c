// Where a question's answer comes from. A question is named by a key (and
// an entry of a list key); a source installed for the run, the analysis
// file, may hold its answer as it would be typed. The field routines take
// such an answer into the field as if it had been typed, so the dialogs
// ask the same questions and check the answers the same way whether the
// user or a file answers them. Without a source every answer is typed.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct Question {
  std::string_view key;  // empty: a confirmation, which a file never answers
  int entry = 0;         // an entry of a list (from 1), or one of the kinds below
  // The answer taken when there is neither a file answer nor a terminal,
  // where Enter in the field would give none (a group's label).
  std::string_view fallback = {};
};

namespace QuestionKind {
constexpr int Value = 0;     // the key's value itself
constexpr int Count = -1;    // how many entries the list holds
constexpr int Whether = -2;  // the yes/no question of whether the key is given at all
}  // namespace QuestionKind

enum class AnswerOrigin { Typed, File, Default };

class AnswerSource {
 public:
  virtual ~AnswerSource() = default;
  // The answer as it would be typed (a field's text, a choice's letter),
  // or nothing when the source does not hold it.
  virtual std::optional<std::string> Answer(const Question& question) = 0;
  // Ends the run: the source's answer to `question` was refused.
  [[noreturn]] virtual void Refuse(const Question& question, const std::string& why) = 0;
  // Ends the run: `question` has no answer and none can be taken.
  [[noreturn]] virtual void Missing(const Question& question) = 0;
};

// Installs `source` (null: none) for the run. `terminal` tells whether a
// question the source does not answer may be asked at the terminal; when
// it may not, the question's default is taken and nothing waits for a key.
void SetAnswerSource(AnswerSource* source, bool terminal);
bool AnswersFromSource();

// Used by the field routines: the answer to `question` when it is not to
// be read from the keys, and where it came from. Typed: read the keys as
// usual. File: the text returned is the answer. Default: take what Enter
// would (or the question's fallback).
std::optional<std::string> TakeAnswer(const Question& question, AnswerOrigin& origin);
// Where the answer last read by a field came from.
AnswerOrigin LastAnswerOrigin();

// Called by a dialog that refuses the answer just read (a variable not in
// the list, a count out of range): false when it was typed, so that the
// dialog tells the user and asks again as usual; otherwise the run ends,
// telling `why` for a file's answer and the missing answer for a default.
// `origin` is that of the answer refused, where other questions came between.
bool AnswerRefused(const Question& question, const std::string& why, AnswerOrigin origin = LastAnswerOrigin());
// Ends the run on the source's answer to `question`, refused for `why`.
[[noreturn]] void StopOnAnswer(const Question& question, const std::string& why);

// True when the answer to `question` would not be typed: the source holds
// it, or there is no terminal to ask. A question that would come again
// with the same answer (a report file that failed) must then end the run.
bool AnswerNotTyped(const Question& question);

// False when nothing may wait for a key: every answer comes from a source
// and there is no terminal to press one.
bool KeysAwaited();

// The answers accepted in the current pass, by key and entry, as typed;
// what a saved analysis and the results' settings are written from.
using AnswerLog = std::map<std::pair<std::string, int>, std::string, std::less<>>;
const AnswerLog& PassAnswers();
void ClearPassAnswers();
// Records (or corrects) the accepted answer to `question`.
void NoteAnswer(const Question& question, std::string text);
