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
    ReadTextField(name, "", question.maxLength);
    const FileNameVerdict verdict = check(name);
    if (!verdict.notice.empty()) {
      if (verdict.noticeOnNewLine) ConsoleLineEnd();
      ConsoleWrite(verdict.notice);
      Beep();
    }
    if (verdict.answer != FileNameAnswer::AskAgain) return verdict.answer == FileNameAnswer::Accept;
  }
}

bool MayReplaceFile(bool onNewLine, char defaultAnswer, bool beep) {
  if (commandOptions.overwrite) return true;
  if (onNewLine) ConsoleLineEnd();
  ConsoleWrite("   The file already exists. Overwrite? (Y/N) ");
  if (beep) Beep();
  return ReadChoice(defaultAnswer, "YN") == 'Y';
}
