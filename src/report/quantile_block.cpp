// The quantile block: a heading and a line per level found.
#include "report/quantile_block.h"

#include "base/analysis_state.h"
#include "console/report_channel.h"

namespace {

constexpr const char* kLevelText[QuantileLevels + 1] = {"", "75TH ......... ", "50TH ......... ",
                                                        "25TH ......... "};

}  // namespace

void WriteQuantileBlock(const QuantileEstimates& quantiles) {
  bool any = false;
  for (int m = 1; m <= QuantileLevels; ++m) any = any || quantiles.found[m];
  if (!any) return;
  EnsureRoom(7);
  ReportLineEnd();
  ReportLineEnd();
  ReportText("QUANTILE        ESTIMATE");
  ReportLineEnd();
  for (int m = 1; m <= QuantileLevels; ++m) {
    if (!quantiles.found[m]) continue;
    ReportText(kLevelText[m]);
    ReportReal(quantiles.time[m], 12, 2);
    ReportLineEnd();
  }
  analysis.lineCount += 6;
}
