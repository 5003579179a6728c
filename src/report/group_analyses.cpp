// The per-group report: each group's table and its mean survival time
// block in turn, then the summary table.
#include "report/group_analyses.h"

#include <string>
#include <string_view>

#include "console/report_channel.h"
#include "report/product_limit_table.h"
#include "report/summary_table.h"

namespace {

void WriteMeanSurvivalHeading() {
  ReportLineEnd();
  ReportLineEnd();
  ReportText(std::string(15, ' ') + "MEAN SURVIVAL TIME");
  ReportLineEnd();
  ReportLineEnd();
  ReportText("METHOD" + std::string(12, ' ') + "MST    LIMITED TO    STD. ERROR");
  ReportLineEnd();
}

// One row of the block, headed by the 10-character label.
void WriteMeanSurvivalRow(std::string_view label, const MeanSurvivalRow& row) {
  ReportLineEnd();
  ReportText(label);
  ReportReal(row.mean, 12, 3);
  ReportReal(row.limit, 9, 2);
  ReportReal(row.error, 15, 4);
  ReportLineEnd();
}

void WriteGroupReport(const GroupEstimates& group) {
  WriteProductLimitTable(group.label, group.productLimit);
  EnsureRoom(12);
  WriteMeanSurvivalHeading();
  WriteMeanSurvivalRow("LAST OBS. ", group.meanSurvival.lastObservation);
  WriteMeanSurvivalRow("CUTPOINT  ", group.meanSurvival.cutpoint);
  WriteMeanSurvivalRow("COMPARISON", group.meanSurvival.comparison);
}

}  // namespace

void WriteGroupAnalyses(const AnalysisResult& result) {
  if (result.groups.empty()) return;
  for (const GroupEstimates& group : result.groups) WriteGroupReport(group);
  WriteSummaryTable(result.summary);
}
