// The table at the chosen times: each row shows the last case at or before
// the chosen time, so the estimate in force there, and the failures up to it.
#include "estimation/product_limit_estimates.h"

namespace {

ChosenTimeRow RowAt(StoredReal chosen, const std::vector<ProductLimitRow>& rows) {
  ChosenTimeRow row;
  row.chosenTime = chosen;
  const ProductLimitRow* rowCase = nullptr;
  int c = 0;
  for (const ProductLimitRow& r : rows) {
    if (r.time <= chosen) {
      rowCase = &r;
      if (!r.censored) ++c;
    }
  }
  if (!rowCase) {
    // Before the group's first time nothing has happened yet: S is 1 and the
    // whole group is at risk; there is no case to name.
    row.beforeFirstTime = true;
    row.time = chosen;
    row.survival = 1;
    row.error = 0;
    row.failures = 0;
    row.casesAfter = static_cast<int>(rows.size());
    return row;
  }
  // A censored row case shows the estimate in force too: that of the last
  // failure before it.
  row.time = rowCase->time;
  row.censored = rowCase->censored;
  row.survival = rowCase->survival;
  row.error = rowCase->error;
  row.failures = c;
  row.casesAfter = rowCase->casesAfter;
  row.id = rowCase->id;
  return row;
}

}  // namespace

std::vector<ChosenTimeRow> ComputeChosenTimeRows(const std::vector<ProductLimitRow>& rows,
                                                 const StoredReal chosenTimes[], int count) {
  std::vector<ChosenTimeRow> chosen;
  for (int k = 1; k <= count; ++k) chosen.push_back(RowAt(chosenTimes[k], rows));
  return chosen;
}
