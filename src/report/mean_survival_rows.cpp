// The block starts on a page with room for all of it; each row is headed
// by its 10-character label.
#include "report/mean_survival_rows.h"

#include <string>
#include <string_view>

#include "console/report_channel.h"

namespace {

void WriteMeanSurvivalHeading(ReportPager& pager) {
  pager.LineEnd();
  pager.LineEnd();
  pager.Text(std::string(15, ' ') + "MEAN SURVIVAL TIME");
  pager.LineEnd();
  pager.LineEnd();
  pager.Text("METHOD" + std::string(12, ' ') + "MST    LIMITED TO    STD. ERROR");
  pager.LineEnd();
}

void WriteMeanSurvivalRow(ReportPager& pager, std::string_view label, const MeanSurvivalRow& row) {
  pager.LineEnd();
  pager.Text(label);
  pager.Real(row.mean, 12, 3);
  pager.Real(row.limit, 9, 2);
  pager.Real(row.error, 15, 4);
  pager.LineEnd();
}

}  // namespace

void WriteMeanSurvivalRows(ReportPager& pager, const MeanSurvivalEstimates& estimates) {
  pager.EnsureRoom(12);
  WriteMeanSurvivalHeading(pager);
  WriteMeanSurvivalRow(pager, "LAST OBS. ", estimates.lastObservation);
  WriteMeanSurvivalRow(pager, "CUTPOINT  ", estimates.cutpoint);
  WriteMeanSurvivalRow(pager, "COMPARISON", estimates.comparison);
}
