// The summary counts: the person-time of a group is the sum of all its
// times, failed or censored, accumulated in position order; the totals add
// the groups' counts and person-times group by group.
#include "estimation/summary_counts.h"

#include "base/analysis_state.h"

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

SummaryRow CountGroup(int g) {
  SummaryRow row;
  row.groupValue = analysis.groupValue[g];
  row.label = analysis.groupLabel[g];
  for (int i = GroupFirst(g); i <= GroupLast(g); ++i) {
    if (IsFailure(i)) ++row.uncensored;
    else ++row.censored;
    row.personTime = StoredReal(ExprReal(row.personTime) + ExprReal(analysis.caseTime[i]));
  }
  FillShares(row);
  return row;
}

}  // namespace

SummaryCounts ComputeSummaryCounts() {
  SummaryCounts counts;
  counts.total.label = "TOTAL";
  for (int g = 1; g <= analysis.groupCount; ++g) {
    SummaryRow row = CountGroup(g);
    counts.total.uncensored += row.uncensored;
    counts.total.censored += row.censored;
    counts.total.personTime =
        StoredReal(ExprReal(counts.total.personTime) + ExprReal(row.personTime));
    counts.groups.push_back(row);
  }
  FillShares(counts.total);
  return counts;
}
