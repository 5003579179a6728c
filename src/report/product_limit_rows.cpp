#include "report/product_limit_rows.h"

#include <string>

#include "console/report_channel.h"

TableRow CaseRow(const ProductLimitRow& estimate) {
  TableRow row;
  row.time = estimate.time;
  row.censored = estimate.censored;
  row.showEstimates = !estimate.censored;
  row.survival = estimate.survival;
  row.error = estimate.error;
  row.failures = estimate.failures;
  row.casesAfter = estimate.casesAfter;
  row.id = estimate.id;
  return row;
}

void WriteTableRow(ReportPager& pager, const TableRow& row) {
  pager.LineEnd();
  pager.Real(row.time, 12, 2);
  pager.Text(row.censored ? "+" : " ");
  pager.Text(std::string(8, ' '));
  if (row.showEstimates) {
    pager.Real(row.survival, 8, 5);
    pager.Text(std::string(6, ' '));
    pager.Real(row.error, 8, 5);
  } else {
    pager.Text(std::string(22, ' '));
  }
  pager.Text(std::string(6, ' '));
  pager.Integer(row.failures, 3);
  pager.Integer(row.casesAfter, 12);
  if (row.hasId) pager.Real(row.id, 12, 2);
}
