// The answer source installed for the run and the log of the pass's answers.
#include "console/answer_source.h"

#include "base/program_end.h"

namespace {

AnswerSource* installed = nullptr;
bool askTerminal = true;
// Every path through TakeAnswer sets this, because AnswerRefused uses it as its default origin
// when the caller passes none.
AnswerOrigin lastOrigin = AnswerOrigin::Typed;
AnswerLog passAnswers;

}  // namespace

void SetAnswerSource(AnswerSource* source, bool terminal) {
  installed = source;
  askTerminal = terminal;
  lastOrigin = AnswerOrigin::Typed;
}

bool AnswersFromSource() { return installed != nullptr; }

std::optional<std::string> TakeAnswer(const Question& question, AnswerOrigin& origin) {
  origin = AnswerOrigin::Typed;
  if (installed != nullptr) {
    std::optional<std::string> answer;
    // A question without a key is never looked up. With a source installed it gets the origin
    // Default even when the terminal may be asked.
    if (!question.key.empty()) answer = installed->Answer(question);
    if (answer) {
      origin = AnswerOrigin::File;
    } else if (question.key.empty() || !askTerminal) {
      // A confirmation of answers a file gave is taken as confirmed.
      origin = AnswerOrigin::Default;
    }
    // Here a keyed question the source does not hold is still Typed if the terminal may be asked,
    // so the caller reads the keys.
    lastOrigin = origin;
    return answer;
  }
  lastOrigin = origin;
  return std::nullopt;
}

AnswerOrigin LastAnswerOrigin() { return lastOrigin; }

bool AnswerRefused(const Question& question, const std::string& why, AnswerOrigin origin) {
  if (installed == nullptr || origin == AnswerOrigin::Typed) return false;
  // Refuse ends the run, so Missing below is reached only for a default that was refused.
  if (origin == AnswerOrigin::File) installed->Refuse(question, why);
  installed->Missing(question);
  return true;  // neither returns
}

void StopOnAnswer(const Question& question, const std::string& why) {
  if (installed != nullptr) installed->Refuse(question, why);
  EndProgramOnFile(ExitCode::AnalysisStop, std::string(question.key) + ": " + why);
}

bool AnswerNotTyped(const Question& question) {
  // Asks the source directly and not through TakeAnswer, so the origin of the last answer stays as
  // it was.
  return installed != nullptr && (!askTerminal || installed->Answer(question).has_value());
}

bool KeysAwaited() { return installed == nullptr || askTerminal; }

const AnswerLog& PassAnswers() { return passAnswers; }

void ClearPassAnswers() { passAnswers.clear(); }

void NoteAnswer(const Question& question, std::string text) {
  if (question.key.empty()) return;
  // The key is copied because the question holds only a view of it; a second answer to the same
  // key and entry replaces the first.
  passAnswers[{std::string(question.key), question.entry}] = std::move(text);
}
