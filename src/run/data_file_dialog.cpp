// The first dialog of a new data set: the title screen, the data file's
// name and its variable list, loaded from a dictionary or typed.
#include <string>

#include "base/run_settings.h"
#include "base/build_settings.h"
#include "base/program_end.h"
#include "base/storage.h"
#include "console/answer_source.h"
#include "console/console.h"
#include "console/field_input.h"
#include "console/file_name_question.h"
#include "console/file_names.h"
#include "console/formatting.h"
#include "console/screen_setup.h"
#include "console/status_boxes.h"
#include "run/dialogs.h"
#include "run/dictionary_file.h"
#include "run/imported_data.h"

namespace {

void WriteLine(std::string_view text) {
  ConsoleWrite(text);
  ConsoleLineEnd();
}

void WriteTitleScreen() {
  ShowTitleBox();
  WriteLine("");
  WriteLine("VERTAL - KAPLAN-MEIER PRODUCT-LIMIT ESTIMATES OF S(t)");
  WriteLine("");
  WriteLine(VERTAL_ORGANISATION_LINE);
  WriteLine(VERTAL_AUTHORS_LINE);
  WriteLine("Release 11/88");
  WriteLine("");
  ConsoleWrite("Available memory is ");
  ConsoleWrite(std::to_string(AvailableStorage()));
  WriteLine(" bytes.");
}

// Asks until the name is that of an existing file; an empty name ends the run.
void AskDataFileName(RunSettings& settings) {
  const FileNameQuestion question{"Name of Data File? ", 1, FileNameLength, {"data_file"}};
  const bool named = AskFileName(settings.dataFileName, question, [](const std::string& name) {
    if (FileExists(name)) return FileNameVerdict{FileNameAnswer::Accept};
    // An empty name, the user's way out, is told as missing too.
    return FileNameVerdict{name.empty() ? FileNameAnswer::GiveUp : FileNameAnswer::AskAgain,
                           "   Can't open the file.", false,
                           name.empty() ? "the name is empty" : "there is no file " + name};
  });
  if (!named) EndProgram(ExitCode::Normal);
}

void AskVariableCount(RunSettings& settings) {
  for (;;) {
    ConsoleLineEnd();
    ConsoleWrite("How many variables in file? ");
    const Question question{"variables", QuestionKind::Count};
    settings.variableCount = 0;
    settings.variableCount = ReadInteger(0, 0, 0, question);
    if (settings.variableCount >= MinVariables && settings.variableCount <= MaxVariables) return;
    if (AnswerRefused(question, std::to_string(settings.variableCount) + " names; a data file has " +
                                    std::to_string(MinVariables) + " to " + std::to_string(MaxVariables) +
                                    " variables")) {
      continue;
    }
    PressAnyKey("Minimum is 3 and maximum is 200.");
  }
}

// The count and every name, asked again until the user confirms them.
void AskVariableList(RunSettings& settings) {
  for (;;) {
    AskVariableCount(settings);
    for (int i = 1; i <= settings.variableCount; ++i) {
      ConsoleLineEnd();
      ConsoleWrite("Name for variable ");
      ConsoleWrite(IntegerText(i, 4));
      ConsoleWrite("? ");
      settings.variableName[i].clear();
      ReadTextField(settings.variableName[i], "", NameLength, {"variables", i});
    }
    ConsoleLineEnd();
    ConsoleWrite("Data Ok? (Y/N) ");
    if (ReadChoice('Y', "YN") == 'Y') return;
  }
}

// Reports the first pair of equal names; true when there is one.
bool ReportDuplicate(const RunSettings& settings) {
  for (int i = 1; i <= settings.variableCount; ++i) {
    for (int j = i + 1; j <= settings.variableCount; ++j) {
      if (settings.variableName[i] != settings.variableName[j]) continue;
      // A file's names would come back the same: the dialog cannot start again.
      if (AnswerNotTyped({"variables", QuestionKind::Count})) {
        StopOnAnswer({"variables"}, "the name " + settings.variableName[i] + " is there twice");
      }
      ConsoleLineEnd();
      ConsoleWrite("DUPLICATE VARIABLES: ");
      ConsoleWrite(settings.variableName[i]);
      ConsoleLineEnd();
      Beep();
      return true;
    }
  }
  return false;
}

}  // namespace

RunSettings DefineDataFile(RunSettings settings, ImportedData& imported) {
  // A duplicate name starts the whole dialog again, title screen included.
  for (;;) {
    ClearRoles(settings);
    WriteTitleScreen();
    DataFileAnswer answer = DataFileAnswer::Refused;
    // A file that is read as it comes but cannot be is told, and the name asked again.
    while (answer == DataFileAnswer::Refused) {
      AskDataFileName(settings);
      answer = ImportDataFile(settings, imported);
    }
    if (answer == DataFileAnswer::Imported) return settings;
    if (LoadDictionary(settings)) {
      settings.fromDictionary = true;
      return settings;
    }
    settings.fromDictionary = false;
    AskVariableList(settings);
    if (!ReportDuplicate(settings)) return settings;
  }
}
