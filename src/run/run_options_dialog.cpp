// The dialog of every analysis: the variables' roles, the uncensored code,
// the case restriction and the run options. The answers are returned, and
// the next pass offers each of them as its default.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/run_settings.h"
#include "console/answer_source.h"
#include "console/console.h"
#include "console/field_input.h"
#include "console/formatting.h"
#include "console/status_boxes.h"
#include "run/dialogs.h"
#include "run/imported_data.h"
#include "run/output_destination.h"

namespace {

constexpr std::string_view kNotInList = "   Variable not in data list!";
constexpr std::string_view kAlreadyDeclared = "Variable already declared. ";
constexpr std::string_view kTextVariable = "   Variable holds text, not times!";
constexpr int kDecimals = 3;

void Prompt(std::string_view text) {
  ConsoleLineEnd();
  ConsoleWrite(text);
}

char AskChoice(std::string_view prompt, char defaultChoice, std::string_view choices, const Question& question = {}) {
  Prompt(prompt);
  return ReadChoice(defaultChoice, choices, question);
}

StoredReal AskReal(std::string_view prompt, StoredReal defaultValue, const Question& question) {
  Prompt(prompt);
  return ReadReal(defaultValue, kDecimals, question);
}

std::string NameOf(const RunSettings& settings, int index) {
  return index >= 0 && index <= settings.variableCount ? settings.variableName[index] : "";
}

// What a role asks of its variable: the roles it must differ from (0 =
// none), and for the time, numbers of the file's own (`numbersOf` its
// data, whose variables' levels may be texts): the codes of text
// levels are no times.
struct RoleNeeds {
  int takenA = 0;
  int takenB = 0;
  const ImportedData* numbersOf = nullptr;
};

// The notice that refuses the variable `index` for a role, or empty when
// it is accepted.
std::string_view RoleRefusal(int index, const RoleNeeds& needs) {
  if (index == 0) return kNotInList;
  if (index == needs.takenA || index == needs.takenB) return kAlreadyDeclared;
  if (needs.numbersOf && HoldsTextLevels(*needs.numbersOf, index)) return kTextVariable;
  return {};
}

// Why a file's variable name is refused (by the notice `refusal`), for
// the line that ends the run.
std::string RefusalReason(const RunSettings& settings, const std::string& name, int index,
                          std::string_view refusal) {
  if (refusal == kTextVariable) {
    return settings.variableName[index] + " holds text, not numbers: the codes of its levels are no times";
  }
  if (index != 0) return name + " already has another role";
  std::string list;
  for (int i = 1; i <= settings.variableCount; ++i) list += (i > 1 ? " " : "") + settings.variableName[i];
  return "no variable " + name + " in " + settings.dataFileName + " (" + list + ")";
}

// A variable of the list, its name typed into a field that starts with
// `name`. A refused name is noticed and stays in the field for correction,
// or with `emptyAgain` the field starts empty at the next attempt.
std::int16_t AskListedVariable(const RunSettings& settings, std::string_view prompt, std::string name,
                               bool emptyAgain, const RoleNeeds& needs, const Question& question) {
  Prompt(prompt);
  const int column = ConsoleColumn();
  const int row = ConsoleRow();
  for (;;) {
    ConsoleGoto(column, row);
    ReadTextField(name, "", NameLength, question);
    const int index = FindVariable(settings, name);
    const std::string_view refusal = RoleRefusal(index, needs);
    if (refusal.empty()) return static_cast<std::int16_t>(index);
    if (AnswerRefused(question, RefusalReason(settings, name, index, refusal))) continue;
    PressAnyKey(refusal);
    if (emptyAgain) name.clear();
  }
}

// A role's variable, in a field that starts with the one holding it now.
std::int16_t AskRole(const RunSettings& settings, std::string_view prompt, int current, const RoleNeeds& needs,
                     std::string_view key) {
  return AskListedVariable(settings, prompt, NameOf(settings, current), false, needs, {key});
}

void AskRoles(RunSettings& settings, bool sameFile, ImportedData& imported) {
  settings.timeVariable = AskRole(settings, "Name for Time variable ? ", settings.timeVariable, {.numbersOf = &imported},
                                 "time_variable");
  settings.responseVariable = AskRole(settings, "Name for Response variable ? ", settings.responseVariable,
                                      {.takenA = settings.timeVariable}, "response_variable");
  ShowCodeTable(settings, imported, settings.responseVariable);
  NoteImportedResponse(imported, settings.responseVariable);
  // The first pass asks for the code afresh, again after a "Data Ok?" of N.
  if (!sameFile) settings.uncensoredCode = 0;
  settings.uncensoredCode =
      AskReal("Value for uncensored (RESPONSE CODE)? ", settings.uncensoredCode, {"uncensored_code"});
  settings.groupVariable = AskRole(settings, "Name for Group variable ? ", settings.groupVariable,
                                   {.takenA = settings.timeVariable, .takenB = settings.responseVariable},
                                   "group_variable");
  // Any name is accepted here: one not in the list means no identification.
  // A file's name must be in the list, so that a typing error is not taken as none.
  const Question idQuestion{"id_variable"};
  Prompt("Name for Identification variable ? ");
  std::string name = NameOf(settings, settings.idVariable);
  ReadTextField(name, "", NameLength, idQuestion);
  settings.idVariable = static_cast<std::int16_t>(FindVariable(settings, name));
  if (settings.idVariable == 0 && !name.empty() && LastAnswerOrigin() == AnswerOrigin::File) {
    AnswerRefused(idQuestion, RefusalReason(settings, name, 0, kNotInList));
  }
  if (settings.idVariable == 0) NoteAnswer(idQuestion, "");
}

void AskCaseSelection(RunSettings& settings) {
  settings.restrictCases =
      AskChoice("Select Cases For Analysis? (Y/N) ", 'N', "YN", {"restriction", QuestionKind::Whether}) == 'Y';
  settings.restrictionValue = 0;
  settings.restrictionVariable = 0;
  // Also the relation of a round declined by "Data Ok?", which the front page would show.
  settings.relationOperator = Relation::None;
  if (!settings.restrictCases) return;
  do {
    // Any variable will do, a role variable included.
    settings.restrictionVariable =
        AskListedVariable(settings, "Name of variable for restriction ? ", "", true, {}, {"restriction.variable"});
    settings.restrictionValue = 0;
    settings.restrictionValue = AskReal("Value for discrimination ? ", settings.restrictionValue, {"restriction.value"});
    Prompt("1)  =   2)  <>   3)  >=   4)  <=   5)  <   6)  >");
    settings.relationOperator =
        static_cast<Relation>(AskChoice("Select relation operand above ? ", 0, "123456", {"restriction.relation"}) - '0');
  } while (AskChoice("Data Ok? (Y/N) ", 'Y', "YN") != 'Y');
}

void AskTitlePeriodAndCutpoint(RunSettings& settings) {
  Prompt("Title is ? ");
  ReadTextField(settings.title, "", TitleLength, {"title"});
  settings.mstCutpoint = AskReal("Cutpoint for MST computation is ? ", settings.mstCutpoint, {"mst_cutpoint"});
  Prompt("Time Period is ? ");
  ReadTextField(settings.timePeriod, "", PeriodLength, {"time_period"});
}

void AskPlotOptions(RunSettings& settings) {
  const char symbolsDefault = settings.plotSymbols ? 'N' : 'Y';
  settings.plotSymbols = AskChoice("Switch off symbols? (Y/N) ", symbolsDefault, "YN", {"plot_symbols"}) != 'Y';
  const char scalingDefault = settings.manualTimeAxis ? 'N' : 'Y';
  settings.manualTimeAxis = AskChoice("Automatic scaling of time axis? (Y/N) ", scalingDefault, "YN",
                                      {"axis_max_time", QuestionKind::Whether}) != 'Y';
  if (!settings.manualTimeAxis) return;
  settings.axisMaxTime = 0;
  settings.axisMaxTime = AskReal("Enter maximum time value? ", settings.axisMaxTime, {"axis_max_time"});
}

std::int16_t AskTimeValueCount(const RunSettings& settings) {
  for (;;) {
    const Question question{"chosen_times", QuestionKind::Count};
    Prompt("Enter number of time values? ");
    const std::int16_t count = ReadInteger(settings.chosenTimeCount, 0, 0, question);
    if (count >= 1 && count <= MaxChosenTimes) return count;
    AnswerRefused(question, std::to_string(count) + " time values; 1 to " + std::to_string(MaxChosenTimes) +
                                " may be chosen");
  }
}

void AskTimeValues(RunSettings& settings) {
  settings.printAllTimes = true;
  if (AskChoice("Print all time values? (Y/N) ", 'Y', "YN", {"chosen_times", QuestionKind::Whether}) == 'Y') return;
  settings.printAllTimes = false;
  const std::int16_t count = AskTimeValueCount(settings);
  // Values typed for another count no longer belong to their positions.
  if (count != settings.chosenTimeCount) {
    for (StoredReal& value : settings.chosenTime) value = 0;
  }
  settings.chosenTimeCount = count;
  for (int i = 1; i <= count; ++i) {
    const std::string prompt = "Enter time value " + IntegerText(i, 2) + "? ";
    settings.chosenTime[i] = AskReal(prompt, settings.chosenTime[i], {"chosen_times", i});
  }
}

}  // namespace

RunSettings DefineRunOptions(RunSettings settings, bool sameFile, ImportedData& imported,
                             const std::string& plotFile) {
  do {
    ShowTitleBox();
    ShowShortNames(settings, imported);
    ConsoleLineEnd();
    AskRoles(settings, sameFile, imported);
    AskCaseSelection(settings);
    AskTitlePeriodAndCutpoint(settings);
    AskOutputDestination(settings, plotFile);
    AskPlotOptions(settings);
    AskTimeValues(settings);
    if (settings.outputDestination == ReportDestination::Screen) {
      ConsoleLineEnd();
      ConsoleWrite("Warning: To exit after graph is displayed press any key");
      ConsoleLineEnd();
    }
  } while (AskChoice("Data Ok? (Y/N) ", 'Y', "YN") != 'Y');
  ConsoleLineEnd();
  return settings;
}
