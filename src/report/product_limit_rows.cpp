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
  row.atRisk = estimate.atRisk;
  row.id = estimate.id;
  return row;
}

void WriteTableRow(const TableRow& row) {
  ReportLineEnd();
  ReportReal(row.time, 12, 2);
  ReportText(row.censored ? "+" : " ");
  ReportText(std::string(8, ' '));
  if (row.showEstimates) {
    ReportReal(row.survival, 8, 5);
    ReportText(std::string(6, ' '));
    ReportReal(row.error, 8, 5);
  } else {
    ReportText(std::string(22, ' '));
  }
  ReportText(std::string(6, ' '));
  ReportInteger(row.failures, 3);
  ReportInteger(row.atRisk, 12);
  if (row.hasId) ReportReal(row.id, 12, 2);
}
