// The quantile estimates: for each level, the time of the first failure
// whose estimate is at or below it, the first failure included.
#include "estimation/quantile_block.h"

#include "console/report_channel.h"

namespace {

constexpr const char* kLevelText[QuantileLevels + 1] = {"", "75TH ......... ", "50TH ......... ",
                                                        "25TH ......... "};

}  // namespace

void WriteQuantileBlock(const FailureList& failures) {
  StoredReal q[QuantileLevels + 1] = {};
  bool found[QuantileLevels + 1] = {};
  bool any = false;
  for (int m = 1; m <= QuantileLevels; ++m) {
    found[m] = failures.levelReached[m] > 0;
    if (found[m]) q[m] = failures.time[failures.levelReached[m]];
    any = any || found[m];
  }
  if (!any) return;
  EnsureRoom(7);
  ReportLineEnd();
  ReportLineEnd();
  ReportText("QUANTILE        ESTIMATE");
  ReportLineEnd();
  for (int m = 1; m <= QuantileLevels; ++m) {
    if (!found[m]) continue;
    ReportText(kLevelText[m]);
    ReportReal(q[m], 12, 2);
    ReportLineEnd();
  }
  analysis.lineCount += 6;
}
