// The product-limit table: the heading, the rows of the group's estimates
// with a page break wherever a page fills, and the quantile block.
#include "report/product_limit_table.h"

#include "console/report_channel.h"
#include "report/chosen_time_rows.h"
#include "report/product_limit_rows.h"
#include "report/quantile_block.h"

namespace {

// WriteTableRow ends the line before it and leaves its own open, so the heading's last line needs
// no LineEnd of its own before the first row.
void WriteAllRows(ReportPager& pager, const std::string& label, const std::string& timePeriod,
                  const std::vector<ProductLimitRow>& rows, const TableWidths& widths) {
  for (const ProductLimitRow& row : rows) {
    WriteTableRow(pager, CaseRow(row), widths);
    // Tested once the row is written, so the row that fills a page stays on it and the next one
    // follows a repeated heading.
    if (pager.PageFull()) {
      pager.NewPage();
      WriteProductLimitHeading(pager, label, timePeriod, widths);
    }
  }
}

}  // namespace

// A wider column moves the headings after it on, so that each stays over its column.
void WriteProductLimitHeading(ReportPager& pager, const std::string& label, const std::string& timePeriod,
                              const TableWidths& widths) {
  // Zero at the default widths. With failures widened from 3 to 5 this is 2: AT then takes 9
  // columns and RISK 11, and CASEID moves along with them.
  const int moreFailures = widths.failures - TableWidths().failures;
  const int moreId = widths.id - TableWidths().id;
  pager.Text("      Group ");
  pager.Text(label);
  pager.LineEnd();
  pager.LineEnd();
  pager.Right("TIME", widths.time);
  pager.Text(std::string(13, ' ') + "S(t)" + std::string(6, ' ') + "STD. ERROR" +
             std::string(4, ' ') + "CUMUL.");
  pager.Right("AT", 7 + moreFailures);
  pager.Text(std::string(static_cast<std::size_t>(8 + moreId), ' ') + "CASEID");
  pager.LineEnd();
  pager.Right(timePeriod, widths.time);
  // FAIL. ends 38 + 5 = 43 columns after the time, as CUMUL. does above it. RISK then ends at 43 +
  // 9 = 52, where a row's cases at risk end too: 1 + 8 + 8 + 6 + 8 + 6 + 3 + 12.
  pager.Text(std::string(38, ' ') + "FAIL.");
  pager.Right("RISK", 9 + moreFailures);
}

void WriteProductLimitTable(ReportPager& pager, const RunSettings& settings, const std::string& label,
                            const ProductLimitEstimates& estimates, bool aligned) {
  TableWidths widths;
  // Measured on the list that will be printed, since the other one may hold wider or narrower
  // values.
  if (aligned) widths = settings.printAllTimes ? WidestFields(estimates.rows) : WidestFields(estimates.chosenTimeRows);
  pager.NewPage();
  WriteProductLimitHeading(pager, label, settings.timePeriod, widths);
  if (settings.printAllTimes) WriteAllRows(pager, label, settings.timePeriod, estimates.rows, widths);
  else WriteChosenTimeRows(pager, estimates.chosenTimeRows, widths);
  WriteQuantileBlock(pager, estimates.quantiles);
}
