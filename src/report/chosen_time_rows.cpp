// The rows at the chosen times: S and SE are shown whatever the row case,
// and a row before the group's first time names no case.
#include "report/chosen_time_rows.h"

#include "report/product_limit_rows.h"

void WriteChosenTimeRows(ReportPager& pager, const std::vector<ChosenTimeRow>& rows, const TableWidths& widths) {
  // At most fifteen rows follow the heading: they take no room of the page.
  const PageBlock uncounted(pager, 0);
  for (const ChosenTimeRow& chosen : rows) {
    TableRow row;
    row.time = chosen.time;
    row.censored = chosen.censored;
    row.showEstimates = true;
    row.survival = chosen.survival;
    row.error = chosen.error;
    row.failures = chosen.failures;
    row.casesAfter = chosen.casesAfter;
    row.hasId = !chosen.beforeFirstTime;
    row.id = chosen.id;
    WriteTableRow(pager, row, widths);
  }
}
