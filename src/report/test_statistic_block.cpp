// The test block: its heading and one line for each test of the table of
// weights that has a label in it (the log-rank and the Wilcoxon).
#include "report/test_statistic_block.h"

#include "console/console.h"
#include "console/report_channel.h"

namespace {

void WriteBlockHead() {
  ReportLineEnd();
  ReportLineEnd();
  ReportLineEnd();
  ReportRight("TEST STATISTICS", 40);
  ReportLineEnd();
  ReportLineEnd();
  ReportText("TEST");
  ReportRight("STATISTIC", 44);
  ReportRight("DF ", 9);
  ReportRight("P-VALUE", 12);
  ReportLineEnd();
  ReportLineEnd();
}

}  // namespace

void ShowSingularMessage() {
  ConsoleLineEnd();
  ConsoleWrite("ERROR - MATRIX IS SINGULAR\a");
  ConsoleLineEnd();
}

void WriteTestStatisticLine(std::string_view label, const TestStatisticResult& result) {
  ReportText(label);
  if (result.singular) {
    // A matrix that could not be inverted yields no statistic to print.
    ReportRight("SINGULAR", 14);
    ReportInteger(result.df, 8);
    return;
  }
  ReportReal(result.statistic, 14, 4);
  ReportInteger(result.df, 8);
  ReportReal(result.pValue, 13, 5);
}

void WriteTestStatistics(const TestStatisticResults& results) {
  if (!results.LogRank().computed || results.LogRank().singular) return;
  WriteBlockHead();
  bool first = true;
  for (const KSampleTest& row : results.kSample) {
    const std::string_view label = row.request.weight->reportLabel;
    if (label.empty()) continue;
    // The singular message of the first line is the analysis loop's, with its stop.
    if (!first) {
      if (row.test.singular) ShowSingularMessage();
      ReportLineEnd();
    }
    WriteTestStatisticLine(label, row.test);
    first = false;
  }
}
