// The dialog of every analysis: the variables' roles, the uncensored code,
// the case restriction and the run options. Every answer stays in the
// analysis state and is offered as the default of the next pass.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/analysis_state.h"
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

char AskChoice(std::string_view prompt, char defaultChoice, std::string_view choices) {
  Prompt(prompt);
  return ReadChoice(defaultChoice, choices);
}

StoredReal AskReal(std::string_view prompt, StoredReal defaultValue) {
  Prompt(prompt);
  return ReadReal(defaultValue, kDecimals);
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

// A variable of the list, its name typed into a field that starts with
// `name`. A refused name is noticed and stays in the field for correction,
// or with `emptyAgain` the field starts empty at the next attempt.
std::int16_t AskListedVariable(std::string_view prompt, std::string name, bool emptyAgain, int takenA,
                               int takenB) {
  Prompt(prompt);
  const int column = ConsoleColumn();
  const int row = ConsoleRow();
  for (;;) {
    ConsoleGoto(column, row);
    ReadTextField(name, "", NameLength);
    const int index = FindVariable(name);
    const std::string_view refusal = RoleRefusal(index, takenA, takenB);
    if (refusal.empty()) return static_cast<std::int16_t>(index);
    PressAnyKey(refusal);
    if (emptyAgain) name.clear();
  }
}

// A role's variable, in a field that starts with the one holding it now.
std::int16_t AskRole(std::string_view prompt, int current, int takenA, int takenB) {
  return AskListedVariable(prompt, NameOf(current), false, takenA, takenB);
}

void AskRoles(bool sameFile) {
  analysis.timeVariable = AskRole("Name for Time variable ? ", analysis.timeVariable, 0, 0);
  analysis.responseVariable =
      AskRole("Name for Response variable ? ", analysis.responseVariable, analysis.timeVariable, 0);
  ShowCodeTable(analysis.responseVariable);
  // The start value 1.0E30 is never offered: a first pass begins empty.
  if (!sameFile) analysis.uncensoredCode = 0;
  analysis.uncensoredCode = AskReal("Value for uncensored (RESPONSE CODE)? ", analysis.uncensoredCode);
  analysis.groupVariable = AskRole("Name for Group variable ? ", analysis.groupVariable,
                                   analysis.timeVariable, analysis.responseVariable);
  // Any name is accepted here: one not in the list means no identification.
  Prompt("Name for Identification variable ? ");
  std::string name = NameOf(analysis.idVariable);
  ReadTextField(name, "", NameLength);
  analysis.idVariable = static_cast<std::int16_t>(FindVariable(name));
}

void AskCaseSelection() {
  analysis.restrictCases = AskChoice("Select Cases For Analysis? (Y/N) ", 'N', "YN") == 'Y';
  analysis.restrictionValue = 0;
  analysis.restrictionVariable = 0;
  // Also the relation of a round declined by "Data Ok?", which the front page would show.
  analysis.relationOperator = Relation::None;
  if (!analysis.restrictCases) return;
  do {
    // Any variable will do, a role variable included.
    analysis.restrictionVariable = AskListedVariable("Name of variable for restriction ? ", "", true, 0, 0);
    analysis.restrictionValue = 0;
    analysis.restrictionValue = AskReal("Value for discrimination ? ", analysis.restrictionValue);
    Prompt("1)  =   2)  <>   3)  >=   4)  <=   5)  <   6)  >");
    analysis.relationOperator = static_cast<Relation>(AskChoice("Select relation operand above ? ", 0, "123456") - '0');
  } while (AskChoice("Data Ok? (Y/N) ", 'Y', "YN") != 'Y');
}

void AskTitlePeriodAndCutpoint() {
  Prompt("Title is ? ");
  ReadTextField(analysis.title, "", TitleLength);
  analysis.mstCutpoint = AskReal("Cutpoint for MST computation is ? ", analysis.mstCutpoint);
  Prompt("Time Period is ? ");
  ReadTextField(analysis.timePeriod, "", PeriodLength);
}

void AskPlotOptions() {
  const char symbolsDefault = analysis.plotSymbols ? 'N' : 'Y';
  analysis.plotSymbols = AskChoice("Switch off symbols? (Y/N) ", symbolsDefault, "YN") != 'Y';
  const char scalingDefault = analysis.manualTimeAxis ? 'N' : 'Y';
  analysis.manualTimeAxis =
      AskChoice("Automatic scaling of time axis? (Y/N) ", scalingDefault, "YN") != 'Y';
  if (!analysis.manualTimeAxis) return;
  analysis.axisMaxTime = 0;
  analysis.axisMaxTime = AskReal("Enter maximum time value? ", analysis.axisMaxTime);
}

std::int16_t AskTimeValueCount() {
  for (;;) {
    Prompt("Enter number of time values? ");
    const std::int16_t count = ReadInteger(analysis.chosenTimeCount, 0, 0);
    if (count >= 1 && count <= MaxChosenTimes) return count;
  }
}

void AskTimeValues() {
  analysis.printAllTimes = true;
  if (AskChoice("Print all time values? (Y/N) ", 'Y', "YN") == 'Y') return;
  analysis.printAllTimes = false;
  const std::int16_t count = AskTimeValueCount();
  // Values typed for another count no longer belong to their positions.
  if (count != analysis.chosenTimeCount) {
    for (StoredReal& value : analysis.chosenTime) value = 0;
  }
  analysis.chosenTimeCount = count;
  for (int i = 1; i <= count; ++i) {
    const std::string prompt = "Enter time value " + IntegerText(i, 2) + "? ";
    analysis.chosenTime[i] = AskReal(prompt, analysis.chosenTime[i]);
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
