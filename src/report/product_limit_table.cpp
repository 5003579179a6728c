// The product-limit table: the heading, the rows of the group's estimates
// with a page break wherever a page fills, and the quantile block.
#include "report/product_limit_table.h"

#include "console/report_channel.h"
#include "report/chosen_time_rows.h"
#include "report/product_limit_rows.h"
#include "report/quantile_block.h"

namespace {

void WriteAllRows(ReportPager& pager, const std::string& label, const std::string& timePeriod,
                  const std::vector<ProductLimitRow>& rows) {
  for (const ProductLimitRow& row : rows) {
    WriteTableRow(pager, CaseRow(row));
    if (pager.PageFull()) {
      pager.NewPage();
      WriteProductLimitHeading(pager, label, timePeriod);
    }
  }
}

}  // namespace

void WriteProductLimitHeading(ReportPager& pager, const std::string& label, const std::string& timePeriod) {
  pager.Text("      Group ");
  pager.Text(label);
  pager.LineEnd();
  pager.LineEnd();
  pager.Right("TIME", 12);
  pager.Text(std::string(13, ' ') + "S(t)" + std::string(6, ' ') + "STD. ERROR" +
             std::string(4, ' ') + "CUMUL.");
  pager.Right("AT", 7);
  pager.Text(std::string(8, ' ') + "CASEID");
  pager.LineEnd();
  pager.Right(timePeriod, 12);
  pager.Text(std::string(38, ' ') + "FAIL.");
  pager.Right("RISK", 9);
}

void WriteProductLimitTable(ReportPager& pager, const RunSettings& settings, const std::string& label,
                            const ProductLimitEstimates& estimates) {
  pager.NewPage();
  WriteProductLimitHeading(pager, label, settings.timePeriod);
  if (settings.printAllTimes) WriteAllRows(pager, label, settings.timePeriod, estimates.rows);
  else WriteChosenTimeRows(pager, estimates.chosenTimeRows);
  WriteQuantileBlock(pager, estimates.quantiles);
}
