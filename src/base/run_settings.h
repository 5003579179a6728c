// The answers of the dialogs: the data set and its variable list, the
// variables' roles, the case selection and the run options. The dialogs
// return them; the reading, the computation and every output read them.
// The defaults are those of a run's first pass.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/real_types.h"

constexpr int MinVariables = 3;
constexpr int MaxVariables = 200;
constexpr int MaxChosenTimes = 15;
constexpr int ChosenTimeTableSize = 20;

constexpr int NameLength = 8;
constexpr int TitleLength = 50;
constexpr int PeriodLength = 8;
constexpr int FileNameLength = 45;

// Where the report goes; only a file has a name (outputName).
enum class ReportDestination : std::uint8_t { Screen, Printer, File };

// The relation of the case restriction, in the order in which the dialog
// numbers them from 1.
enum class Relation : std::uint8_t { None, Equal, NotEqual, AtLeast, AtMost, Less, Greater };
// The relation as the front page and the exports write it ("" for None).
std::string_view RelationSymbol(Relation relation);

struct RunSettings {
  // The data set.
  std::string dataFileName;
  std::string dictionaryName;
  bool fromDictionary = false;
  // The variable list, entries 1 to variableCount; entry 0 is always the
  // empty name, so that the index 0 (no variable) names nothing.
  std::int16_t variableCount = 0;
  std::string variableName[MaxVariables + 1];
  // A file read as it comes: its own names beside the short ones, and
  // names are then found in either form and either case.
  std::string originalName[MaxVariables + 1];
  bool importedNames = false;
  // A CSV or TSV file's values that mean missing, as it was read.
  std::optional<std::vector<std::string>> missingTokens;

  // The roles: an index into the variable list, 0 for none.
  std::int16_t timeVariable = 0;
  std::int16_t responseVariable = 0;
  std::int16_t groupVariable = 0;
  std::int16_t idVariable = 0;
  StoredReal uncensoredCode = 0;

  bool restrictCases = false;
  std::int16_t restrictionVariable = 0;
  StoredReal restrictionValue = 0;
  Relation relationOperator = Relation::None;

  std::string title;
  std::string timePeriod;
  StoredReal mstCutpoint = 0;
  ReportDestination outputDestination = ReportDestination::Screen;
  std::string outputName;  // the report file's name, as typed
  // "Y" at the overwrite question: the file is replaced, not appended to;
  // it holds until the report is opened.
  bool replaceOutputFile = false;
  std::string plotFileOfPass;  // where this pass's plot is written, "" none

  bool plotSymbols = true;
  bool manualTimeAxis = false;
  StoredReal axisMaxTime = 0;

  bool printAllTimes = true;
  std::int16_t chosenTimeCount = 0;
  StoredReal chosenTime[ChosenTimeTableSize + 1] = {};
};

// Index of the last variable named `name` (cut to 8 characters) in the
// variable list, 0 if none. The names of a file read as it comes match in
// either case, the file's own names too.
int FindVariable(const RunSettings& settings, std::string_view name);

// The time, response, group and identification variables: none.
void ClearRoles(RunSettings& settings);

// The report's lines a page: 24 on the screen, else 60.
int PageLength(ReportDestination destination);
