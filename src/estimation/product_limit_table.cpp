// The product-limit table: each failure multiplies the running estimate by
// (r - 1)/r with r the group's cases from it to the group's end, so tied
// failures, in the analysis order, end at the usual product-limit value.
#include "estimation/product_limit_table.h"

#include "console/report_channel.h"
#include "estimation/chosen_time_rows.h"
#include "estimation/exact_estimate.h"
#include "estimation/product_limit_rows.h"
#include "estimation/quantile_block.h"
#include "run/analysis_state.h"
#include "run/program_end.h"
#include "run/storage.h"

namespace {

// S into caseSurvival, SE and the Greenwood sum V into the working columns.
void ComputeEstimates(int first, int last, CaseColumn<StoredReal>& error,
                      CaseColumn<StoredReal>& greenwood) {
  StoredReal s = 1;
  StoredReal v = 0;
  StoredReal se = 0;
  for (int i = first; i <= last; ++i) {
    int r = last - i + 1;
    if (IsFailure(i)) {
      s = StoredReal(ExprReal(r - 1) / ExprReal(r) * ExprReal(s));
      if (r > 1) v = StoredReal(ExprReal(v) + ExprReal(1) / (ExprReal(r - 1) * ExprReal(r)));
      se = StoredReal(Sqrt(ExprReal(s) * ExprReal(s) * ExprReal(v)));
    }
    analysis.caseSurvival[i] = s;
    error[i] = se;
    greenwood[i] = v;
  }
}

void WriteAllRows(const std::string& label, int first, int last,
                  const CaseColumn<StoredReal>& error) {
  int c = 0;
  for (int i = first; i <= last; ++i) {
    if (IsFailure(i)) ++c;
    WriteTableRow(CaseRow(i, last, error[i], c));
    ++analysis.lineCount;
    if (analysis.lineCount == analysis.pageLength) {
      NewPage();
      WriteProductLimitHeading(label);
    }
  }
}

// The working columns take the failure times and their estimates in turn,
// which the rows no longer need. A level is reached where the exact product
// of the ratios reaches it, not the stored one: the stored product rounds at
// every factor and can end a hair above a level it equals, and no fixed
// tolerance tells such a hit from a true near miss in a group of 5000 cases.
FailureList CollectFailures(int first, int last, CaseColumn<StoredReal> times,
                            CaseColumn<StoredReal> estimates) {
  FailureList list{0, times, estimates};
  ExactEstimate exact;
  StartExactEstimate(exact);
  int m = 1;
  for (int i = first; i <= last; ++i) {
    if (!IsFailure(i)) continue;
    ++list.k;
    list.time[list.k] = analysis.caseTime[i];
    list.survival[list.k] = analysis.caseSurvival[i];
    if (m > QuantileLevels) continue;
    MultiplyExactEstimate(exact, last - i + 1);
    while (m <= QuantileLevels && ExactEstimateAtOrBelow(exact, LevelQuarters(m))) {
      list.levelReached[m++] = list.k;
    }
  }
  return list;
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

void WriteProductLimitTable(const std::string& label, std::int16_t n, std::int16_t first,
                            std::int16_t last) {
  ReservedBlocks blocks;
  CaseColumn<StoredReal> error{blocks.Reserve<StoredReal>(MaxCases)};
  CaseColumn<StoredReal> greenwood{blocks.Reserve<StoredReal>(MaxCases)};
  if (!error.block || !greenwood.block) MemoryFailureStop();
  ComputeEstimates(first, last, error, greenwood);
  NewPage();
  WriteProductLimitHeading(label);
  if (analysis.printAllTimes) WriteAllRows(label, first, last, error);
  else WriteChosenTimeRows(first, last, error);
  FailureList failures = CollectFailures(first, last, error, greenwood);
  if (n > 1) WriteQuantileBlock(failures);
}
