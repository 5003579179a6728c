// The test block: its heading, the log-rank line and the Wilcoxon line.
#include "report/test_statistic_block.h"

#include "console/console.h"
#include "console/report_channel.h"

namespace {

constexpr std::string_view LogRankLabel = "COX-MANTEL (LOG-RANK)             ";
constexpr std::string_view WilcoxonLabel = "GENERALIZED WILCOXON (BRESLOW)    ";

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
  if (!results.logRank.computed || results.logRank.singular) return;
  WriteBlockHead();
  WriteTestStatisticLine(LogRankLabel, results.logRank);
  if (results.wilcoxon.singular) ShowSingularMessage();
  ReportLineEnd();
  WriteTestStatisticLine(WilcoxonLabel, results.wilcoxon);
}
