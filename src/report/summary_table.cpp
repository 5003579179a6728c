// The summary table: a row per group, a rule, the TOTAL row and the note
// on the failure density rate, on a page of its own.
#include "report/summary_table.h"

#include <string>

#include "console/report_channel.h"

namespace {

// The columns from TOTAL to FDR(*), shared by the group rows and the TOTAL row.
void WriteCountColumns(ReportPager& pager, const SummaryRow& row) {
  pager.Integer(row.total, 10);
  pager.Integer(row.uncensored, 10);
  pager.Integer(row.censored, 10);
  pager.Real(row.percentUncensored, 10, 2);
  pager.Real(row.percentCensored, 10, 2);
  pager.Real(row.rate, 14, 7);
}

void WriteSummaryHeading(ReportPager& pager) {
  pager.LineEnd();
  pager.LineEnd();
  pager.Text(std::string(33, ' ') + "SUMMARY TABLE");
  pager.LineEnd();
  pager.LineEnd();
  pager.Right("GROUP", 5);
  for (const char* column : {"LABEL", "TOTAL", "UNCENS.", "CENS.", "%UNCENS.", "%CENS."}) {
    pager.Right(column, 10);
  }
  pager.Right("FDR(*)", 14);
}

}  // namespace

void WriteSummaryTable(ReportPager& pager, const SummaryCounts& counts) {
  pager.NewPage();
  WriteSummaryHeading(pager);
  for (const SummaryRow& row : counts.groups) {
    pager.LineEnd();
    pager.Real(row.groupValue, 5, 0);
    pager.Right(row.label, 10);
    WriteCountColumns(pager, row);
  }
  pager.LineEnd();
  pager.Text(std::string(15, ' '));
  for (const char* rule : {"-----", "-------", "-----", "------", "-------"}) pager.Right(rule, 10);
  pager.Right("-----------", 14);
  pager.LineEnd();
  pager.Right(counts.total.label, 15);
  WriteCountColumns(pager, counts.total);
  pager.LineEnd();
  pager.LineEnd();
  pager.Text("(*) FAILURE DENSITY RATE (# FAILURES / PERSON * TIME).");
  pager.LineEnd();
}
