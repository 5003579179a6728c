/*
 * Holds the state shared by the whole program and the routines that set, search and reserve it.
 * The case table's columns are only pointers into blocks owned by one reservation object here, so
 * reserving and releasing go through that object and the pointers together. Start values, dialog
 * defaults and the per-pass resets each set a different, partly overlapping group of fields.
 * Lookups of variables and groups count from 1, which leaves 0 free to mean none.
 */
#include "base/analysis_state.h"

#include "base/command_options.h"

#include <cstring>

#include "base/storage.h"

AnalysisState analysis;

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  // Folds only a to z, whatever the locale; other bytes must match exactly.
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// The short names are searched in full before the file's own names, so a short name wins over an
// equal original name further up the list. Within each list the first match counts.
int FindImportedName(std::string_view name) {
  for (int i = 1; i <= analysis.variableCount; ++i) {
    if (SameLetters(analysis.variableName[i], name)) return i;
  }
  for (int i = 1; i <= analysis.variableCount; ++i) {
    if (SameLetters(analysis.originalName[i], name)) return i;
  }
  return 0;
}

}  // namespace

int FindVariable(std::string_view name) {
  if (analysis.importedNames && !name.empty()) {
    if (const int found = FindImportedName(name)) return found;
  }
  // An imported name has already been tried at full length; only this exact, case-sensitive search
  // cuts it.
  name = name.substr(0, NameLength);
  int found = 0;
  for (int i = 1; i <= analysis.variableCount; ++i) {
    // No early exit: of duplicate names the last one is returned.
    if (analysis.variableName[i] == name) found = i;
  }
  return found;
}

// Sums the sizes of the groups before g, so the cases must lie in group order. With sizes 4, 3 and
// 5, group 3 runs from 8 to 12.
int GroupFirst(int g) {
  int first = 1;
  for (int k = 1; k < g; ++k) first += analysis.groupSize[k];
  return first;
}

// For an empty group this is one less than GroupFirst, so a loop from first to last does nothing.
int GroupLast(int g) { return GroupFirst(g) + analysis.groupSize[g] - 1; }

void SetStartValues() {
  analysis.manualTimeAxis = true;
  analysis.pageNumber = 0;
  analysis.axisMaxTime = 0;
  analysis.mstCutpoint = 0;
  analysis.printAllTimes = false;
  analysis.uncensoredCode = LeftOutValue();
}

void ClearRoles() {
  analysis.timeVariable = 0;
  analysis.responseVariable = 0;
  analysis.groupVariable = 0;
  analysis.idVariable = 0;
}

void SetDialogDefaults() {
  analysis.variableName[0].clear();
  analysis.chosenTimeCount = 0;
  for (StoredReal& t : analysis.chosenTime) t = 0;
  analysis.timePeriod.clear();
  analysis.title.clear();
  analysis.mstCutpoint = 0;
  analysis.printAllTimes = true;
  analysis.manualTimeAxis = false;
  analysis.plotSymbols = true;
  ClearRoles();
  // The old names stay in the table, but searches stop at this count.
  analysis.variableCount = 0;
  analysis.importedNames = false;
  analysis.dataFileName.clear();
  analysis.dictionaryName.clear();
  analysis.outputDestination = ReportDestination::Screen;
  analysis.outputName.clear();
  analysis.restrictionValue = 0;
  analysis.restrictionVariable = 0;
  analysis.restrictCases = false;
}

namespace {

template <typename T>
void ClearColumn(CaseColumn<T>& column) {
  // Clears all MaxCases entries, not just those in use; a column without a block is skipped.
  if (column.block) std::memset(static_cast<void*>(column.block), 0, MaxCases * sizeof(T));
}

// The case table's blocks, held from start-up to the end of the run.
ReservedBlocks caseTableBlocks;

template <typename T>
bool ReserveColumn(CaseColumn<T>& column) {
  column.block = caseTableBlocks.Reserve<T>(MaxCases);
  return column.block != nullptr;
}

}  // namespace

void ResetForPass() {
  analysis.lineCount = 0;
  analysis.pageNumber = 1;
  analysis.restrictionValue = 0;
  analysis.restrictionVariable = 0;
  analysis.relationOperator = Relation::None;
  ClearColumn(analysis.caseGroup);
  ClearColumn(analysis.caseCensored);
  ClearColumn(analysis.caseTime);
  ClearColumn(analysis.caseSurvival);
  ClearColumn(analysis.caseId);
}

bool ReserveCaseTable() {
  // A table still held (a run started over one already reserved) goes back first.
  ReleaseCaseTable();
  // Stops at the first failure, leaving the columns reserved so far held until ReleaseCaseTable.
  // Without a strata variable the last term is true and caseStratum keeps its null block.
  return ReserveColumn(analysis.caseGroup) && ReserveColumn(analysis.caseCensored) &&
         ReserveColumn(analysis.caseTime) && ReserveColumn(analysis.caseId) &&
         ReserveColumn(analysis.caseSurvival) &&
         (commandOptions.strataVariable.empty() || ReserveColumn(analysis.caseStratum));
}

void ReleaseCaseTable() {
  // The blocks go back together, so every column pointer must be nulled or it would dangle.
  caseTableBlocks.ReleaseAll();
  analysis.caseGroup.block = nullptr;
  analysis.caseCensored.block = nullptr;
  analysis.caseTime.block = nullptr;
  analysis.caseId.block = nullptr;
  analysis.caseSurvival.block = nullptr;
  analysis.caseStratum.block = nullptr;
}

std::string_view RelationSymbol(Relation relation) {
  switch (relation) {
    case Relation::Equal: return "=";
    case Relation::NotEqual: return "<>";
    case Relation::AtLeast: return ">=";
    case Relation::AtMost: return "<=";
    case Relation::Less: return "<";
    case Relation::Greater: return ">";
    case Relation::None: break;
  }
  return "";
}
