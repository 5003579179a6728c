// The analysis order of the case table: groups ascending by group value,
// times ascending within a group, failures ahead of censored cases at
// equal times.
#pragma once

#include "base/case_table.h"

// Orders the cases by group value and counts the groups (the census).
void SortCasesByGroup(CaseTable& table);
// Orders each group by time, then the tied cases.
void SortCasesByTime(CaseTable& table);
void OrderTiedCases(CaseTable& table, int a, int b);
