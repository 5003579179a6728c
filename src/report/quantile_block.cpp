// The quantile block: a heading and a line per level found.
#include "report/quantile_block.h"

#include "console/report_channel.h"

namespace {

constexpr const char* kLevelText[QuantileLevels + 1] = {"", "75TH ......... ", "50TH ......... ",
                                                        "25TH ......... "};

}  // namespace

void WriteQuantileBlock(ReportPager& pager, const QuantileEstimates& quantiles) {
  bool any = false;
  for (int m = 1; m <= QuantileLevels; ++m) any = any || quantiles.found[m];
  if (!any) return;
  pager.EnsureRoom(7);
  // The block takes the room of all three levels, however many were found.
  const PageBlock block(pager, 6);
  pager.LineEnd();
  pager.LineEnd();
  pager.Text("QUANTILE        ESTIMATE");
  pager.LineEnd();
  for (int m = 1; m <= QuantileLevels; ++m) {
    if (!quantiles.found[m]) continue;
    pager.Text(kLevelText[m]);
    pager.Real(quantiles.time[m], 12, 2);
    pager.LineEnd();
  }
}
