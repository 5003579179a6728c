/*
 * Builds one table row from the shared analysis arrays and prints it in fixed columns, so printing
 * reads the row alone.
 */
#include "estimation/product_limit_rows.h"

#include <string>

#include "console/report_channel.h"
#include "run/analysis_state.h"

TableRow CaseRow(int i, int last, StoredReal se, int failures) {
  TableRow row;
  row.time = analysis.caseTime[i];
  row.censored = !IsFailure(i);
  row.showEstimates = IsFailure(i);
  row.survival = analysis.caseSurvival[i];
  row.error = se;
  row.failures = failures;
  // Counts the cases after this one, itself left out: i = 3 and last = 10 give 7.
  row.atRisk = last - i;
  row.id = analysis.caseId[i];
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
    // 22 blanks stand for 8 + 6 + 8, keeping later columns aligned.
    ReportText(std::string(22, ' '));
  }
  ReportText(std::string(6, ' '));
  ReportInteger(row.failures, 3);
  ReportInteger(row.atRisk, 12);
  if (row.hasId) ReportReal(row.id, 12, 2);
}
