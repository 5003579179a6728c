// The dialog of every analysis: the variables' roles, the uncensored code,
// the case restriction and the run options. Every answer stays in the
// analysis state and is offered as the default of the next pass.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/analysis_state.h"
#include "console/answer_source.h"
#include "console/console.h"
#include "console/field_input.h"
#include "console/formatting.h"
#include "console/status_boxes.h"
#include "plot/plot_files.h"
#include "run/dialogs.h"
#include "run/imported_data.h"
#include "run/output_destination.h"

namespace {

constexpr std::string_view kNotInList = "   Variable not in data list!";
constexpr std::string_view kAlreadyDeclared = "Variable already declared. ";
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

std::string NameOf(int index) {
  return index >= 0 && index <= analysis.variableCount ? analysis.variableName[index] : "";
}

// The notice that refuses a role for the variable `index`, or empty when
// it is accepted; `taken` lists the roles it must differ from (0 = none).
std::string_view RoleRefusal(int index, int takenA, int takenB) {
  if (index == 0) return kNotInList;
  if (index == takenA || index == takenB) return kAlreadyDeclared;
  return {};
}

// Why a file's variable name is refused, for the line that ends the run.
std::string RefusalReason(const std::string& name, int index) {
  if (index != 0) return name + " already has another role";
  std::string list;
  for (int i = 1; i <= analysis.variableCount; ++i) list += (i > 1 ? " " : "") + analysis.variableName[i];
  return "no variable " + name + " in " + analysis.dataFileName + " (" + list + ")";
}

// A variable of the list, its name typed into a field that starts with
// `name`. A refused name is noticed and stays in the field for correction,
// or with `emptyAgain` the field starts empty at the next attempt.
std::int16_t AskListedVariable(std::string_view prompt, std::string name, bool emptyAgain, int takenA, int takenB,
                               const Question& question) {
  Prompt(prompt);
  const int column = ConsoleColumn();
  const int row = ConsoleRow();
  for (;;) {
    ConsoleGoto(column, row);
    ReadTextField(name, "", NameLength, question);
    const int index = FindVariable(name);
    const std::string_view refusal = RoleRefusal(index, takenA, takenB);
    if (refusal.empty()) return static_cast<std::int16_t>(index);
    if (AnswerRefused(question, RefusalReason(name, index))) continue;
    PressAnyKey(refusal);
    if (emptyAgain) name.clear();
  }
}

// A role's variable, in a field that starts with the one holding it now.
std::int16_t AskRole(std::string_view prompt, int current, int takenA, int takenB, std::string_view key) {
  return AskListedVariable(prompt, NameOf(current), false, takenA, takenB, {key});
}

void AskRoles(bool sameFile) {
  analysis.timeVariable = AskRole("Name for Time variable ? ", analysis.timeVariable, 0, 0, "time_variable");
  analysis.responseVariable = AskRole("Name for Response variable ? ", analysis.responseVariable,
                                      analysis.timeVariable, 0, "response_variable");
  ShowCodeTable(analysis.responseVariable);
  // The start value 1.0E30 is never offered: a first pass begins empty.
  if (!sameFile) analysis.uncensoredCode = 0;
  analysis.uncensoredCode =
      AskReal("Value for uncensored (RESPONSE CODE)? ", analysis.uncensoredCode, {"uncensored_code"});
  analysis.groupVariable = AskRole("Name for Group variable ? ", analysis.groupVariable, analysis.timeVariable,
                                   analysis.responseVariable, "group_variable");
  // Any name is accepted here: one not in the list means no identification.
  // A file's name must be in the list, so that a typing error is not taken as none.
  const Question idQuestion{"id_variable"};
  Prompt("Name for Identification variable ? ");
  std::string name = NameOf(analysis.idVariable);
  ReadTextField(name, "", NameLength, idQuestion);
  analysis.idVariable = static_cast<std::int16_t>(FindVariable(name));
  if (analysis.idVariable == 0 && !name.empty() && LastAnswerOrigin() == AnswerOrigin::File) {
    AnswerRefused(idQuestion, RefusalReason(name, 0));
  }
  if (analysis.idVariable == 0) NoteAnswer(idQuestion, "");
}

void AskCaseSelection() {
  analysis.restrictCases =
      AskChoice("Select Cases For Analysis? (Y/N) ", 'N', "YN", {"restriction", QuestionKind::Whether}) == 'Y';
  analysis.restrictionValue = 0;
  analysis.restrictionVariable = 0;
  // Also the relation of a round declined by "Data Ok?", which the front page would show.
  analysis.relationOperator = Relation::None;
  if (!analysis.restrictCases) return;
  do {
    // Any variable will do, a role variable included.
    analysis.restrictionVariable =
        AskListedVariable("Name of variable for restriction ? ", "", true, 0, 0, {"restriction.variable"});
    analysis.restrictionValue = 0;
    analysis.restrictionValue = AskReal("Value for discrimination ? ", analysis.restrictionValue, {"restriction.value"});
    Prompt("1)  =   2)  <>   3)  >=   4)  <=   5)  <   6)  >");
    analysis.relationOperator =
        static_cast<Relation>(AskChoice("Select relation operand above ? ", 0, "123456", {"restriction.relation"}) - '0');
  } while (AskChoice("Data Ok? (Y/N) ", 'Y', "YN") != 'Y');
}

void AskTitlePeriodAndCutpoint() {
  Prompt("Title is ? ");
  ReadTextField(analysis.title, "", TitleLength, {"title"});
  analysis.mstCutpoint = AskReal("Cutpoint for MST computation is ? ", analysis.mstCutpoint, {"mst_cutpoint"});
  Prompt("Time Period is ? ");
  ReadTextField(analysis.timePeriod, "", PeriodLength, {"time_period"});
}

void AskPlotOptions() {
  const char symbolsDefault = analysis.plotSymbols ? 'N' : 'Y';
  analysis.plotSymbols = AskChoice("Switch off symbols? (Y/N) ", symbolsDefault, "YN", {"plot_symbols"}) != 'Y';
  const char scalingDefault = analysis.manualTimeAxis ? 'N' : 'Y';
  analysis.manualTimeAxis = AskChoice("Automatic scaling of time axis? (Y/N) ", scalingDefault, "YN",
                                      {"axis_max_time", QuestionKind::Whether}) != 'Y';
  if (!analysis.manualTimeAxis) return;
  analysis.axisMaxTime = 0;
  analysis.axisMaxTime = AskReal("Enter maximum time value? ", analysis.axisMaxTime, {"axis_max_time"});
}

std::int16_t AskTimeValueCount() {
  for (;;) {
    const Question question{"chosen_times", QuestionKind::Count};
    Prompt("Enter number of time values? ");
    const std::int16_t count = ReadInteger(analysis.chosenTimeCount, 0, 0, question);
    if (count >= 1 && count <= MaxChosenTimes) return count;
    AnswerRefused(question, std::to_string(count) + " time values; 1 to " + std::to_string(MaxChosenTimes) +
                                " may be chosen");
  }
}

void AskTimeValues() {
  analysis.printAllTimes = true;
  if (AskChoice("Print all time values? (Y/N) ", 'Y', "YN", {"chosen_times", QuestionKind::Whether}) == 'Y') return;
  analysis.printAllTimes = false;
  const std::int16_t count = AskTimeValueCount();
  // Values typed for another count no longer belong to their positions.
  if (count != analysis.chosenTimeCount) {
    for (StoredReal& value : analysis.chosenTime) value = 0;
  }
  analysis.chosenTimeCount = count;
  for (int i = 1; i <= count; ++i) {
    const std::string prompt = "Enter time value " + IntegerText(i, 2) + "? ";
    analysis.chosenTime[i] = AskReal(prompt, analysis.chosenTime[i], {"chosen_times", i});
  }
}

}  // namespace

void DefineRunOptions(bool sameFile) {
  do {
    ShowTitleBox();
    ShowShortNames();
    ConsoleLineEnd();
    AskRoles(sameFile);
    AskCaseSelection();
    AskTitlePeriodAndCutpoint();
    AskOutputDestination(NextPlotFile());
    AskPlotOptions();
    AskTimeValues();
    if (analysis.outputDestination == ReportDestination::Screen) {
      ConsoleLineEnd();
      ConsoleWrite("Warning: To exit after graph is displayed press any key");
      ConsoleLineEnd();
    }
  } while (AskChoice("Data Ok? (Y/N) ", 'Y', "YN") != 'Y');
  ConsoleLineEnd();
}
