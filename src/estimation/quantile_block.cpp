// The quantile estimates: for each level, the time of the first failure
// whose estimate is at or below it, the first failure included.
#include "estimation/quantile_block.h"

#include "console/report_channel.h"
#include "console/status_boxes.h"

namespace {

constexpr int Levels = 3;
constexpr const char* kLevelText[Levels + 1] = {"", "75TH ......... ", "50TH ......... ",
                                                "25TH ......... "};

StoredReal Level(int m) {
  const StoredReal levels[Levels + 1] = {StoredReal(0), StoredReal(0.75), StoredReal(0.5),
                                         StoredReal(0.25)};
  return levels[m];
}

}  // namespace

void WriteQuantileBlock(const FailureList& failures) {
  StoredReal q[Levels + 1] = {};
  bool found[Levels + 1] = {};
  bool any = false;
  for (int m = 1; m <= Levels; ++m) {
    for (int j = 1; j <= failures.k && !found[m]; ++j) {
      if (failures.survival[j] <= Level(m)) {
        q[m] = failures.time[j];
        found[m] = true;
      }
    }
    any = any || found[m];
  }
  if (!any) return;
  EnsureRoom(7);
  ReportLineEnd();
  ReportLineEnd();
  ReportText("QUANTILE        ESTIMATE");
  ReportLineEnd();
  for (int m = 1; m <= Levels; ++m) {
    if (!found[m]) continue;
    ReportText(kLevelText[m]);
    ReportReal(q[m], 12, 2);
    ReportLineEnd();
  }
  analysis.lineCount += 6;
}
