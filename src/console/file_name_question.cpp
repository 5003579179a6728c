/*
 * Asks for a file's name in a loop of prompt, field and check, which ends when the caller's check
 * accepts or gives up. A check can call the overwrite question from inside that loop, so a typed
 * No can lead back to the name prompt. Refusals are reported against the question whose answer
 * supplied the name.
 */
#include "console/file_name_question.h"

#include "base/command_options.h"
#include "console/console.h"
#include "console/field_input.h"
#include "console/screen_setup.h"

bool AskFileName(std::string& name, const FileNameQuestion& question, const FileNameCheck& check) {
  for (;;) {
    for (int i = 0; i < question.lineEnds; ++i) ConsoleLineEnd();
    ConsoleWrite(question.prompt);
    name.clear();
    ReadTextField(name, "", question.maxLength, question.answer);
    // Taken before the check runs, because a question asked there would change the last origin.
    const AnswerOrigin origin = LastAnswerOrigin();
    const FileNameVerdict verdict = check(name);
    if (verdict.answer == FileNameAnswer::AskAgain || !verdict.why.empty()) {
      std::string why = verdict.why;
      if (why.empty()) {
        // Leading blanks only place the notice on screen: for A.DAT, "  Not found" becomes "A.DAT:
        // Not found".
        const std::size_t text = verdict.notice.find_first_not_of(' ');
        why = name.empty() ? "the name is empty" : name + ": " + verdict.notice.substr(text == std::string::npos ? 0 : text);
      }
      AnswerRefused(question.answer, why, origin);
    }
    if (!verdict.notice.empty()) {
      if (verdict.noticeOnNewLine) ConsoleLineEnd();
      ConsoleWrite(verdict.notice);
      Beep();
    }
    if (verdict.answer != FileNameAnswer::AskAgain) return verdict.answer == FileNameAnswer::Accept;
  }
}

bool MayReplaceFile(bool onNewLine, char defaultAnswer, bool beep, const Question& fileAnswer,
                    const std::string& name) {
  if (commandOptions.overwrite) return true;
  if (onNewLine) ConsoleLineEnd();
  ConsoleWrite("   The file already exists. Overwrite? (Y/N) ");
  if (beep) Beep();
  const Question overwrite{"overwrite"};
  // Once let, the run's files may be replaced: a later No does not take that back.
  const AnswerLog::const_iterator earlier = PassAnswers().find(std::pair<std::string, int>("overwrite", 0));
  // Looked up before the new answer is read; only an exact "Y" counts.
  const bool letBefore = earlier != PassAnswers().end() && earlier->second == "Y";
  const char answer = ReadChoice(defaultAnswer, "YN", overwrite);
  if (answer == 'Y') return true;
  if (letBefore) NoteAnswer(overwrite, "Y");
  if (LastAnswerOrigin() != AnswerOrigin::Typed) {
    StopOnAnswer(fileAnswer, name + " exists; overwrite = true or --overwrite replaces it");
  }
  return false;
}
