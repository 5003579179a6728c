// The summary table: per group the cases, failures and censored cases,
// their shares, and the failure density rate (failures per unit of
// person-time, the person-time being the sum of all the group's times).
#include "estimation/summary_table.h"

#include <string>

#include "console/report_channel.h"
#include "run/analysis_state.h"

namespace {

struct GroupCounts {
  int uncensored = 0;
  int censored = 0;
  StoredReal personTime = 0;
};

GroupCounts CountGroup(int g) {
  GroupCounts counts;
  for (int i = GroupFirst(g); i <= GroupLast(g); ++i) {
    if (IsFailure(i)) ++counts.uncensored;
    else ++counts.censored;
    counts.personTime = StoredReal(ExprReal(counts.personTime) + ExprReal(analysis.caseTime[i]));
  }
  return counts;
}

ExprReal Percent(int count, int total) {
  return ExprReal(count) / ExprReal(total) * ExprReal(100);
}

// The columns from TOTAL to FDR(*), shared by the group rows and the TOTAL row.
void WriteCountColumns(const GroupCounts& counts) {
  int total = counts.uncensored + counts.censored;
  ReportInteger(total, 10);
  ReportInteger(counts.uncensored, 10);
  ReportInteger(counts.censored, 10);
  ReportReal(Percent(counts.uncensored, total), 10, 2);
  ReportReal(Percent(counts.censored, total), 10, 2);
  ReportReal(ExprReal(counts.uncensored) / ExprReal(counts.personTime), 14, 7);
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

void WriteSummaryTable() {
  NewPage();
  WriteSummaryHeading();
  GroupCounts totals;
  for (int g = 1; g <= analysis.groupCount; ++g) {
    GroupCounts counts = CountGroup(g);
    ReportLineEnd();
    ReportReal(analysis.groupValue[g], 5, 0);
    ReportRight(analysis.groupLabel[g], 10);
    WriteCountColumns(counts);
    totals.uncensored += counts.uncensored;
    totals.censored += counts.censored;
    totals.personTime = StoredReal(ExprReal(totals.personTime) + ExprReal(counts.personTime));
  }
  ReportLineEnd();
  ReportText(std::string(15, ' '));
  for (const char* rule : {"-----", "-------", "-----", "------", "-------"}) ReportRight(rule, 10);
  ReportRight("-----------", 14);
  ReportLineEnd();
  ReportRight("TOTAL", 15);
  WriteCountColumns(totals);
  ReportLineEnd();
  ReportLineEnd();
  ReportText("(*) FAILURE DENSITY RATE (# FAILURES / PERSON * TIME).");
  ReportLineEnd();
}
