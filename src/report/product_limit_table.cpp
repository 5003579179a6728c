// The product-limit table: the heading, the rows of the group's estimates
// with a page break wherever a page fills, and the quantile block.
#include "report/product_limit_table.h"

#include "base/analysis_state.h"
#include "console/report_channel.h"
#include "report/chosen_time_rows.h"
#include "report/product_limit_rows.h"
#include "report/quantile_block.h"

namespace {

void WriteAllRows(const std::string& label, const std::vector<ProductLimitRow>& rows) {
  for (const ProductLimitRow& row : rows) {
    WriteTableRow(CaseRow(row));
    ++analysis.lineCount;
    if (analysis.lineCount == analysis.pageLength) {
      NewPage();
      WriteProductLimitHeading(label);
    }
  }
}

}  // namespace

void WriteProductLimitHeading(const std::string& label) {
  ReportText("      Group ");
  ReportText(label);
  ReportLineEnd();
  ReportLineEnd();
  ReportRight("TIME", 12);
  ReportText(std::string(13, ' ') + "S(t)" + std::string(6, ' ') + "STD. ERROR" +
             std::string(4, ' ') + "CUMUL.");
  ReportRight("AT", 7);
  ReportText(std::string(8, ' ') + "CASEID");
  ReportLineEnd();
  ReportRight(analysis.timePeriod, 12);
  ReportText(std::string(38, ' ') + "FAIL.");
  ReportRight("RISK", 9);
  analysis.lineCount += 3;
}

void WriteProductLimitTable(const std::string& label, const ProductLimitEstimates& estimates) {
  NewPage();
  WriteProductLimitHeading(label);
  if (analysis.printAllTimes) WriteAllRows(label, estimates.rows);
  else WriteChosenTimeRows(estimates.chosenTimeRows);
  WriteQuantileBlock(estimates.quantiles);
}
