// The summary counts: the person-time of a group is the sum of all its
// times, failed or censored, accumulated in position order; the totals add
// the groups' counts and person-times group by group.
#include "estimation/summary_counts.h"

#include "base/case_table.h"

namespace {

ExprReal Percent(int count, int total) {
  return ExprReal(count) / ExprReal(total) * ExprReal(100);
}

void FillShares(SummaryRow& row) {
  row.total = row.uncensored + row.censored;
  row.percentUncensored = Percent(row.uncensored, row.total);
  row.percentCensored = Percent(row.censored, row.total);
  row.rate = ExprReal(row.uncensored) / ExprReal(row.personTime);
}

SummaryRow CountGroup(const CaseTable& cases, int g) {
  SummaryRow row;
  row.groupValue = cases.groupValue[g];
  row.label = cases.groupLabel[g];
  for (int i = cases.GroupFirst(g); i <= cases.GroupLast(g); ++i) {
    if (cases.IsFailure(i)) ++row.uncensored;
    else ++row.censored;
    row.personTime = StoredReal(ExprReal(row.personTime) + ExprReal(cases.caseTime[i]));
  }
  FillShares(row);
  return row;
}

}  // namespace

SummaryCounts ComputeSummaryCounts(const CaseTable& cases) {
  SummaryCounts counts;
  counts.total.label = "TOTAL";
  for (int g = 1; g <= cases.groupCount; ++g) {
    SummaryRow row = CountGroup(cases, g);
    counts.total.uncensored += row.uncensored;
    counts.total.censored += row.censored;
    counts.total.personTime =
        StoredReal(ExprReal(counts.total.personTime) + ExprReal(row.personTime));
    counts.groups.push_back(row);
  }
  FillShares(counts.total);
  return counts;
}
