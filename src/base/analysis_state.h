// The one body of state that every part of the program shares: the data
// set's description, the run options, the per-case table, the group table
// and the report channel. One instance, `analysis`, lives for the whole run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/real_types.h"

constexpr int MaxCases = 5000;
constexpr int MinVariables = 3;
constexpr int MaxVariables = 200;
constexpr int MaxGroups = 6;
constexpr int GroupTableSize = 10;
constexpr int MaxChosenTimes = 15;
constexpr int ChosenTimeTableSize = 20;

constexpr int NameLength = 8;
constexpr int TitleLength = 50;
constexpr int PeriodLength = 8;
constexpr int FileNameLength = 45;

// The group value of the cases a selection leaves out, and the start value
// of the uncensored code.
inline StoredReal LeftOutValue() { return StoredReal(1.0E30); }

// One column of the case table: a block of MaxCases entries, counted from 1.
template <typename T>
struct CaseColumn {
  T* block = nullptr;
  T& operator[](int i) { return block[i - 1]; }
  const T& operator[](int i) const { return block[i - 1]; }
};

class ReportStream;

// Where the report goes; only a file has a name (outputName).
enum class ReportDestination : std::uint8_t { Screen, Printer, File };

// The relation of the case restriction, in the order in which the dialog
// numbers them from 1.
enum class Relation : std::uint8_t { None, Equal, NotEqual, AtLeast, AtMost, Less, Greater };
// The relation as the front page and the exports write it ("" for None).
std::string_view RelationSymbol(Relation relation);

// How the groups of a pass were formed: None when the data hold one group
// value, so that no group question was asked.
enum class GroupMode : std::uint8_t { None, Recode, Cutpoint, Select, AllCategories };

struct AnalysisState {
  // The case table.
  CaseColumn<StoredReal> caseId;
  CaseColumn<StoredReal> caseTime;
  CaseColumn<StoredReal> caseGroup;
  CaseColumn<StoredReal> caseSurvival;
  CaseColumn<std::uint8_t> caseCensored;  // 1 censored, 0 failure
  CaseColumn<StoredReal> caseStratum;     // the strata variable's value; reserved only with --strata

  // The group table, entries 1 to groupCount.
  std::int16_t groupSize[GroupTableSize + 1] = {};
  StoredReal groupValue[GroupTableSize + 1] = {};
  std::string groupLabel[MaxGroups + 1];

  // The variable list; entry 0 is always the empty name.
  std::string variableName[MaxVariables + 1];
  // A file read as it comes: its own names beside the short ones, and
  // names are then found in either form and either case.
  std::string originalName[MaxVariables + 1];
  bool importedNames = false;

  std::string title;
  std::string timePeriod;
  StoredReal axisMaxTime = 0;

  // The report channel.
  ReportStream* reportFile = nullptr;
  std::int16_t pageLength = 60;
  std::int16_t pageNumber = 0;
  std::int16_t lineCount = 0;

  std::int16_t caseCount = 0;
  StoredReal restrictionValue = 0;
  StoredReal uncensoredCode = 0;
  StoredReal mstCutpoint = 0;
  bool fromDictionary = false;
  bool printAllTimes = true;
  bool manualTimeAxis = false;
  bool plotSymbols = true;
  bool restrictCases = false;
  ReportDestination outputDestination = ReportDestination::Screen;
  std::string outputName;  // the report file's name, as typed
  std::string dictionaryName;
  std::string dataFileName;
  std::int16_t chosenTimeCount = 0;
  std::int16_t restrictionVariable = 0;
  std::int16_t variableCount = 0;
  std::int16_t groupCount = 0;
  std::int16_t timeVariable = 0;
  std::int16_t responseVariable = 0;
  std::int16_t groupVariable = 0;
  std::int16_t idVariable = 0;
  Relation relationOperator = Relation::None;
  StoredReal chosenTime[ChosenTimeTableSize + 1] = {};
};

extern AnalysisState analysis;

// The event was observed for the case at position i (it is not censored).
inline bool IsFailure(int i) { return analysis.caseCensored[i] == 0; }

// Index of the last variable named `name` (cut to 8 characters) in the
// variable list, 0 if none. The names of a file read as it comes match in
// either case, the file's own names too.
int FindVariable(std::string_view name);

// First and last position of group g (1 to groupCount) in the case table.
int GroupFirst(int g);
int GroupLast(int g);

// The values set once at start-up, before the case table is reserved.
void SetStartValues();
// The time, response, group and identification variables: none.
void ClearRoles();
// The dialog defaults set on entering the analysis loop.
void SetDialogDefaults();
// The resets at the top of every pass, the case table cleared included.
void ResetForPass();

// Reserves the five case columns (group, censored, time, id, survival, in
// that order); false as soon as one cannot be had. A table already held is
// given back first.
bool ReserveCaseTable();
void ReleaseCaseTable();
