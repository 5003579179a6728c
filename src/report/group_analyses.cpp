// The per-group report: each group's table and its mean survival time
// block in turn, then the summary table.
#include "report/group_analyses.h"

#include "report/mean_survival_rows.h"
#include "report/product_limit_table.h"
#include "report/summary_table.h"

void WriteGroupAnalyses(ReportPager& pager, const AnalysisResult& result) {
  if (result.groups.empty()) return;
  for (const GroupEstimates& group : result.groups) {
    // Up to the default limit a report is the same with or without a larger one.
    WriteProductLimitTable(pager, result.settings, group.label, group.productLimit, result.caseCount > MaxCases);
    WriteMeanSurvivalRows(pager, group.meanSurvival);
  }
  WriteSummaryTable(pager, result.summary);
}
