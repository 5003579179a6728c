// The records of the summary table: per group and in total the cases,
// failures and censored cases, their shares, and the failure density rate.
#pragma once

#include <string>
#include <vector>

#include "base/case_table.h"
#include "base/real_types.h"

struct SummaryRow {
  StoredReal groupValue = 0;  // a group row's value (the TOTAL row has none)
  std::string label;
  int total = 0;
  int uncensored = 0;
  int censored = 0;
  StoredReal personTime = 0;  // the sum of all the cases' times
  ExprReal percentUncensored = 0;
  ExprReal percentCensored = 0;
  ExprReal rate = 0;  // failures per unit of person-time
};

struct SummaryCounts {
  std::vector<SummaryRow> groups;  // groups 1 to groupCount in order
  SummaryRow total;
};

// Counts the groups of the case table.
SummaryCounts ComputeSummaryCounts(const CaseTable& cases);
