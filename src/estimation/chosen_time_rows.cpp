// The table at the chosen times: each row shows the last case at or before
// the chosen time, so the estimate in force there, and the failures up to it.
#include "estimation/chosen_time_rows.h"

#include "estimation/product_limit_rows.h"
#include "run/analysis_state.h"

namespace {

// Before the group's first time nothing has happened yet: S is 1 and the
// whole group is at risk; there is no case to name.
TableRow RowBeforeFirstTime(StoredReal chosen, int groupSize) {
  TableRow row;
  row.time = chosen;
  row.showEstimates = true;
  row.survival = 1;
  row.error = 0;
  row.failures = 0;
  row.atRisk = groupSize;
  row.hasId = false;
  return row;
}

// A censored row case shows the estimate in force too: that of the last
// failure before it.
TableRow RowAtCase(int i, int last, StoredReal se, int failures) {
  TableRow row = CaseRow(i, last, se, failures);
  row.showEstimates = true;
  return row;
}

}  // namespace

void WriteChosenTimeRows(int first, int last, const CaseColumn<StoredReal>& error) {
  for (int k = 1; k <= analysis.chosenTimeCount; ++k) {
    StoredReal chosen = analysis.chosenTime[k];
    int rowCase = 0;
    int c = 0;
    for (int i = first; i <= last; ++i) {
      if (analysis.caseTime[i] <= chosen) {
        rowCase = i;
        if (IsFailure(i)) ++c;
      }
    }
    if (rowCase == 0) WriteTableRow(RowBeforeFirstTime(chosen, last - first + 1));
    else WriteTableRow(RowAtCase(rowCase, last, error[rowCase], c));
  }
}
