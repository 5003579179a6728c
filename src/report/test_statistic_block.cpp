// The test block: its heading and one line for each test of the table of
// weights that has a label in it (the log-rank and the Wilcoxon).
#include "report/test_statistic_block.h"

#include "console/console.h"
#include "console/report_channel.h"

namespace {

void WriteBlockHead(ReportPager& pager) {
  pager.LineEnd();
  pager.LineEnd();
  pager.LineEnd();
  pager.Right("TEST STATISTICS", 40);
  pager.LineEnd();
  pager.LineEnd();
  pager.Text("TEST");
  pager.Right("STATISTIC", 44);
  pager.Right("DF ", 9);
  pager.Right("P-VALUE", 12);
  pager.LineEnd();
  pager.LineEnd();
}

}  // namespace

void ShowSingularMessage() {
  ConsoleLineEnd();
  ConsoleWrite("ERROR - MATRIX IS SINGULAR\a");
  ConsoleLineEnd();
}

void WriteTestStatisticLine(ReportPager& pager, std::string_view label, const TestStatisticResult& result) {
  pager.Text(label);
  if (result.singular) {
    // A matrix that could not be inverted yields no statistic to print.
    pager.Right("SINGULAR", 14);
    pager.Integer(result.df, 8);
    return;
  }
  pager.Real(result.statistic, 14, 4);
  pager.Integer(result.df, 8);
  pager.Real(result.pValue, 13, 5);
}

void WriteTestStatistics(ReportPager& pager, const TestStatisticResults& results) {
  if (!results.LogRank().computed || results.LogRank().singular) return;
  WriteBlockHead(pager);
  bool first = true;
  for (const KSampleTest& row : results.kSample) {
    const std::string_view label = row.request.weight->reportLabel;
    if (label.empty()) continue;
    // The singular message of the first line is the analysis loop's, with its stop.
    if (!first) {
      if (row.test.singular) ShowSingularMessage();
      pager.LineEnd();
    }
    WriteTestStatisticLine(pager, label, row.test);
    first = false;
  }
}
