// The product-limit estimates: each failure multiplies the running estimate
// by (r - 1)/r with r the group's cases from it to the group's end, so tied
// failures, in the analysis order, end at the usual product-limit value.
#include "estimation/product_limit_estimates.h"

#include "base/case_table.h"
#include "base/program_end.h"
#include "base/storage.h"

namespace {

// The working columns of one group: S, its standard error SE and the
// Greenwood sum V at every position.
struct WorkingColumns {
  CaseColumn<StoredReal> survival;
  CaseColumn<StoredReal> error;
  CaseColumn<StoredReal> greenwood;
};

void ComputeEstimates(const CaseTable& cases, int first, int last, WorkingColumns& work) {
  StoredReal s = 1;
  StoredReal v = 0;
  StoredReal se = 0;
  for (int i = first; i <= last; ++i) {
    int r = last - i + 1;
    if (cases.IsFailure(i)) {
      s = StoredReal(ExprReal(r - 1) / ExprReal(r) * ExprReal(s));
      if (r > 1) v = StoredReal(ExprReal(v) + ExprReal(1) / (ExprReal(r - 1) * ExprReal(r)));
      se = StoredReal(Sqrt(ExprReal(s) * ExprReal(s) * ExprReal(v)));
    }
    work.survival[i] = s;
    work.error[i] = se;
    work.greenwood[i] = v;
  }
}

std::vector<ProductLimitRow> CollectRows(const CaseTable& cases, int first, int last,
                                         const WorkingColumns& work) {
  std::vector<ProductLimitRow> rows;
  rows.reserve(static_cast<std::size_t>(last - first + 1));
  int c = 0;
  for (int i = first; i <= last; ++i) {
    if (cases.IsFailure(i)) ++c;
    ProductLimitRow row;
    row.time = cases.caseTime[i];
    row.censored = !cases.IsFailure(i);
    row.survival = work.survival[i];
    row.error = work.error[i];
    row.greenwood = work.greenwood[i];
    row.failures = c;
    row.casesAfter = last - i;
    row.id = cases.caseId[i];
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

ProductLimitEstimates ComputeProductLimitEstimates(const CaseTable& cases, int first, int last,
                                                   const RunSettings& settings) {
  ReservedBlocks blocks;
  // Indexed by the table's positions, so as long as its columns.
  const auto entries = static_cast<std::size_t>(cases.capacity);
  WorkingColumns work{{blocks.Reserve<StoredReal>(entries)},
                      {blocks.Reserve<StoredReal>(entries)},
                      {blocks.Reserve<StoredReal>(entries)}};
  if (!work.survival.block || !work.error.block || !work.greenwood.block) MemoryFailureStop();
  ComputeEstimates(cases, first, last, work);
  ProductLimitEstimates estimates;
  estimates.rows = CollectRows(cases, first, last, work);
  if (!settings.printAllTimes) {
    estimates.chosenTimeRows =
        ComputeChosenTimeRows(estimates.rows, settings.chosenTime, settings.chosenTimeCount);
  }
  if (last > first) estimates.quantiles = FindQuantileEstimates(estimates.rows);
  return estimates;
}
