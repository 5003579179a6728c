// The analysis order of the case table: groups ascending by group value,
// times ascending within a group, failures ahead of censored cases at
// equal times.
#pragma once

// Orders the cases by group value and counts the groups (the census).
void SortCasesByGroup();
// Orders each group by time, then the tied cases.
void SortCasesByTime();
void OrderTiedCases(int a, int b);
