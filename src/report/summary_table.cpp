// The summary table: a row per group, a rule, the TOTAL row and the note
// on the failure density rate, on a page of its own.
#include "report/summary_table.h"

#include <string>

#include "console/report_channel.h"

namespace {

// The columns from TOTAL to FDR(*), shared by the group rows and the TOTAL row.
void WriteCountColumns(const SummaryRow& row) {
  ReportInteger(row.total, 10);
  ReportInteger(row.uncensored, 10);
  ReportInteger(row.censored, 10);
  ReportReal(row.percentUncensored, 10, 2);
  ReportReal(row.percentCensored, 10, 2);
  ReportReal(row.rate, 14, 7);
}

void WriteSummaryHeading() {
  ReportLineEnd();
  ReportLineEnd();
  ReportText(std::string(33, ' ') + "SUMMARY TABLE");
  ReportLineEnd();
  ReportLineEnd();
  ReportRight("GROUP", 5);
  for (const char* column : {"LABEL", "TOTAL", "UNCENS.", "CENS.", "%UNCENS.", "%CENS."}) {
    ReportRight(column, 10);
  }
  ReportRight("FDR(*)", 14);
}

}  // namespace

void WriteSummaryTable(const SummaryCounts& counts) {
  NewPage();
  WriteSummaryHeading();
  for (const SummaryRow& row : counts.groups) {
    ReportLineEnd();
    ReportReal(row.groupValue, 5, 0);
    ReportRight(row.label, 10);
    WriteCountColumns(row);
  }
  ReportLineEnd();
  ReportText(std::string(15, ' '));
  for (const char* rule : {"-----", "-------", "-----", "------", "-------"}) ReportRight(rule, 10);
  ReportRight("-----------", 14);
  ReportLineEnd();
  ReportRight(counts.total.label, 15);
  WriteCountColumns(counts.total);
  ReportLineEnd();
  ReportLineEnd();
  ReportText("(*) FAILURE DENSITY RATE (# FAILURES / PERSON * TIME).");
  ReportLineEnd();
}
