// The dialog of every analysis: the variables' roles, the uncensored code,
// the case restriction and the run options. The answers are returned, and
// the next pass offers each of them as its default.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/run_settings.h"
#include "console/console.h"
#include "console/field_input.h"
#include "console/formatting.h"
#include "console/status_boxes.h"
#include "run/dialogs.h"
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

std::string NameOf(const RunSettings& settings, int index) {
  return index >= 0 && index <= settings.variableCount ? settings.variableName[index] : "";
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
std::int16_t AskListedVariable(const RunSettings& settings, std::string_view prompt, std::string name,
                               bool emptyAgain, int takenA, int takenB) {
  Prompt(prompt);
  const int column = ConsoleColumn();
  const int row = ConsoleRow();
  for (;;) {
    ConsoleGoto(column, row);
    ReadTextField(name, "", NameLength);
    const int index = FindVariable(settings, name);
    const std::string_view refusal = RoleRefusal(index, takenA, takenB);
    if (refusal.empty()) return static_cast<std::int16_t>(index);
    PressAnyKey(refusal);
    if (emptyAgain) name.clear();
  }
}

// A role's variable, in a field that starts with the one holding it now.
std::int16_t AskRole(const RunSettings& settings, std::string_view prompt, int current, int takenA, int takenB) {
  return AskListedVariable(settings, prompt, NameOf(settings, current), false, takenA, takenB);
}

void AskRoles(RunSettings& settings, bool sameFile) {
  settings.timeVariable = AskRole(settings, "Name for Time variable ? ", settings.timeVariable, 0, 0);
  settings.responseVariable =
      AskRole(settings, "Name for Response variable ? ", settings.responseVariable, settings.timeVariable, 0);
  // The first pass asks for the code afresh, again after a "Data Ok?" of N.
  if (!sameFile) settings.uncensoredCode = 0;
  settings.uncensoredCode = AskReal("Value for uncensored (RESPONSE CODE)? ", settings.uncensoredCode);
  settings.groupVariable = AskRole(settings, "Name for Group variable ? ", settings.groupVariable,
                                   settings.timeVariable, settings.responseVariable);
  // Any name is accepted here: one not in the list means no identification.
  Prompt("Name for Identification variable ? ");
  std::string name = NameOf(settings, settings.idVariable);
  ReadTextField(name, "", NameLength);
  settings.idVariable = static_cast<std::int16_t>(FindVariable(settings, name));
}

void AskCaseSelection(RunSettings& settings) {
  settings.restrictCases = AskChoice("Select Cases For Analysis? (Y/N) ", 'N', "YN") == 'Y';
  settings.restrictionValue = 0;
  settings.restrictionVariable = 0;
  // Also the relation of a round declined by "Data Ok?", which the front page would show.
  settings.relationOperator = Relation::None;
  if (!settings.restrictCases) return;
  do {
    // Any variable will do, a role variable included.
    settings.restrictionVariable = AskListedVariable(settings, "Name of variable for restriction ? ", "", true, 0, 0);
    settings.restrictionValue = 0;
    settings.restrictionValue = AskReal("Value for discrimination ? ", settings.restrictionValue);
    Prompt("1)  =   2)  <>   3)  >=   4)  <=   5)  <   6)  >");
    settings.relationOperator = static_cast<Relation>(AskChoice("Select relation operand above ? ", 0, "123456") - '0');
  } while (AskChoice("Data Ok? (Y/N) ", 'Y', "YN") != 'Y');
}

void AskTitlePeriodAndCutpoint(RunSettings& settings) {
  Prompt("Title is ? ");
  ReadTextField(settings.title, "", TitleLength);
  settings.mstCutpoint = AskReal("Cutpoint for MST computation is ? ", settings.mstCutpoint);
  Prompt("Time Period is ? ");
  ReadTextField(settings.timePeriod, "", PeriodLength);
}

void AskPlotOptions(RunSettings& settings) {
  const char symbolsDefault = settings.plotSymbols ? 'N' : 'Y';
  settings.plotSymbols = AskChoice("Switch off symbols? (Y/N) ", symbolsDefault, "YN") != 'Y';
  const char scalingDefault = settings.manualTimeAxis ? 'N' : 'Y';
  settings.manualTimeAxis =
      AskChoice("Automatic scaling of time axis? (Y/N) ", scalingDefault, "YN") != 'Y';
  if (!settings.manualTimeAxis) return;
  settings.axisMaxTime = 0;
  settings.axisMaxTime = AskReal("Enter maximum time value? ", settings.axisMaxTime);
}

std::int16_t AskTimeValueCount(const RunSettings& settings) {
  for (;;) {
    Prompt("Enter number of time values? ");
    const std::int16_t count = ReadInteger(settings.chosenTimeCount, 0, 0);
    if (count >= 1 && count <= MaxChosenTimes) return count;
  }
}

void AskTimeValues(RunSettings& settings) {
  settings.printAllTimes = true;
  if (AskChoice("Print all time values? (Y/N) ", 'Y', "YN") == 'Y') return;
  settings.printAllTimes = false;
  const std::int16_t count = AskTimeValueCount(settings);
  // Values typed for another count no longer belong to their positions.
  if (count != settings.chosenTimeCount) {
    for (StoredReal& value : settings.chosenTime) value = 0;
  }
  settings.chosenTimeCount = count;
  for (int i = 1; i <= count; ++i) {
    const std::string prompt = "Enter time value " + IntegerText(i, 2) + "? ";
    settings.chosenTime[i] = AskReal(prompt, settings.chosenTime[i]);
  }
}

}  // namespace

RunSettings DefineRunOptions(RunSettings settings, bool sameFile) {
  do {
    ShowTitleBox();
    ConsoleLineEnd();
    AskRoles(settings, sameFile);
    AskCaseSelection(settings);
    AskTitlePeriodAndCutpoint(settings);
    AskOutputDestination(settings);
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
