// The group dialogs: the distinct values of the group variable turned into
// at most six groups by Recode, Cutpoint, Select or All categories, with
// their labels.
#pragma once

#include <string>

#include "base/case_table.h"
#include "base/run_settings.h"
#include "run/imported_data.h"

// What Select and Cutpoint took in: entry k is the k-th selected value, or
// for Cutpoint the category number k, with the label entered for it.
struct GroupEntries {
  int count = 0;
  StoredReal value[MaxGroups + 1] = {};
  std::string label[MaxGroups + 1];
};

// Shows the distinct values and asks how the groups are formed.
GroupMode AskGroupMode(const RunSettings& settings, const ImportedData& imported, const CaseTable& cases);
void RecodeGroups(CaseTable& cases);
void AskGroupLabels(const RunSettings& settings, const ImportedData& imported, CaseTable& cases);
// True when a case holds none of the selected values (it is marked with
// LeftOutGroupValue).
bool SelectGroups(const RunSettings& settings, const ImportedData& imported, CaseTable& cases, GroupEntries& entries);
void CutpointGroups(const RunSettings& settings, CaseTable& cases, GroupEntries& entries);

// After the census, each group takes the label entered for its value, so a
// label stays with its value whatever the order of entry, and the label of
// a value that holds no case is dropped.
void MatchGroupLabels(CaseTable& cases, const GroupEntries& entries);
