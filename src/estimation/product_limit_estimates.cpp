// The product-limit estimates: each failure multiplies the running estimate
// by (r - 1)/r with r the group's cases from it to the group's end, so tied
// failures, in the analysis order, end at the usual product-limit value.
#include "estimation/product_limit_estimates.h"

#include "base/analysis_state.h"
#include "base/program_end.h"
#include "base/storage.h"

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

std::vector<ProductLimitRow> CollectRows(int first, int last, const CaseColumn<StoredReal>& error,
                                         const CaseColumn<StoredReal>& greenwood) {
  std::vector<ProductLimitRow> rows;
  rows.reserve(static_cast<std::size_t>(last - first + 1));
  int c = 0;
  for (int i = first; i <= last; ++i) {
    if (IsFailure(i)) ++c;
    ProductLimitRow row;
    row.time = analysis.caseTime[i];
    row.censored = !IsFailure(i);
    row.survival = analysis.caseSurvival[i];
    row.error = error[i];
    row.greenwood = greenwood[i];
    row.failures = c;
    row.atRisk = last - i;
    row.id = analysis.caseId[i];
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

ProductLimitEstimates ComputeProductLimitEstimates(int first, int last) {
  ReservedBlocks blocks;
  CaseColumn<StoredReal> error{blocks.Reserve<StoredReal>(MaxCases)};
  CaseColumn<StoredReal> greenwood{blocks.Reserve<StoredReal>(MaxCases)};
  if (!error.block || !greenwood.block) MemoryFailureStop();
  ComputeEstimates(first, last, error, greenwood);
  ProductLimitEstimates estimates;
  estimates.rows = CollectRows(first, last, error, greenwood);
  if (!analysis.printAllTimes) {
    estimates.chosenTimeRows =
        ComputeChosenTimeRows(estimates.rows, analysis.chosenTime, analysis.chosenTimeCount);
  }
  if (last > first) estimates.quantiles = FindQuantileEstimates(estimates.rows);
  return estimates;
}
