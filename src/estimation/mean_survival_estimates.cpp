// The mean survival time: the area under the product-limit curve from 0 up
// to a limit T (the curve being 1 before the first time); its standard error
// sums, over the failures before T, the squared tail area from the failure
// to T over r(r - 1), with the factor d/(d - 1) for the d failures at times
// up to T. Positions j run from 1 (first) to n (last) within the group.
#include "estimation/mean_survival_estimates.h"

#include <algorithm>

#include "base/case_table.h"
#include "base/program_end.h"
#include "base/storage.h"

namespace {

// The group's curve, its last time possibly carried on to a limit beyond it.
struct Curve {
  const std::vector<ProductLimitRow>& rows;
  StoredReal lastTime;
  int Last() const { return static_cast<int>(rows.size()); }
  StoredReal Time(int j) const { return j == Last() ? lastTime : rows[j - 1].time; }
  StoredReal Survival(int j) const { return rows[j - 1].survival; }
  bool IsFailure(int j) const { return !rows[j - 1].censored; }
};

struct RowArrays {
  CaseColumn<StoredReal> rectangle;  // Y(j): from t(j) to the next time (or T) under S(j)
  CaseColumn<StoredReal> tail;       // A(j): from t(j) to T
  CaseColumn<StoredReal> atRisk;     // Z(j) = r(r - 1)
};

RowArrays ReserveRowArrays(ReservedBlocks& blocks, int capacity) {
  const auto entries = static_cast<std::size_t>(capacity);
  RowArrays arrays{{blocks.Reserve<StoredReal>(entries)},
                   {blocks.Reserve<StoredReal>(entries)},
                   {blocks.Reserve<StoredReal>(entries)}};
  if (!arrays.rectangle.block || !arrays.tail.block || !arrays.atRisk.block) MemoryFailureStop();
  for (int i = 1; i <= capacity; ++i) {
    arrays.rectangle[i] = 0;
    arrays.tail[i] = 0;
    arrays.atRisk[i] = 0;
  }
  return arrays;
}

// The first position with t(e) >= T; T never exceeds t(last) here.
int FirstAtOrAfter(const Curve& curve, StoredReal limit) {
  int e = 1;
  while (e < curve.Last() && curve.Time(e) < limit) ++e;
  return e;
}

// The area under S(j) from t(j) to `end`.
ExprReal Rectangle(const Curve& curve, int j, StoredReal end) {
  return (ExprReal(end) - ExprReal(curve.Time(j))) * ExprReal(curve.Survival(j));
}

// The whole rectangles up to t(e), then the one beyond T taken back and
// replaced by its part up to T.
WorkReal AreaUpTo(const Curve& curve, int e, StoredReal limit) {
  WorkReal mst = curve.Time(1);
  for (int j = 1; j <= e - 1; ++j) {
    mst = WorkReal(ExprReal(mst) + Rectangle(curve, j, curve.Time(j + 1)));
  }
  if (curve.Time(e) > limit) {
    mst = WorkReal(ExprReal(mst) - Rectangle(curve, e - 1, curve.Time(e)));
    mst = WorkReal(ExprReal(mst) + Rectangle(curve, e - 1, limit));
  }
  return mst;
}

// Tail areas to T itself: the rectangle that straddles T stops at T.
void FillTailAreas(RowArrays& arrays, const Curve& curve, int e, StoredReal limit) {
  const int last = curve.Last();
  for (int j = 1; j <= e - 1; ++j) {
    StoredReal end = j + 1 == e && curve.Time(e) > limit ? limit : curve.Time(j + 1);
    arrays.rectangle[j] = StoredReal(Rectangle(curve, j, end));
  }
  WorkReal total = 0;
  for (int j = 1; j <= e - 1; ++j) {
    total = WorkReal(ExprReal(total) + ExprReal(arrays.rectangle[j]));
  }
  arrays.tail[1] = StoredReal(total);
  for (int j = 2; j <= e - 1; ++j) {
    arrays.tail[j] = StoredReal(ExprReal(arrays.tail[j - 1]) - ExprReal(arrays.rectangle[j - 1]));
  }
  for (int j = 1; j <= e - 1; ++j) {
    arrays.atRisk[j] = StoredReal(ExprReal(last - j) * ExprReal(last - j + 1));
  }
}

// Positions before e are exactly those with times before T.
WorkReal VarianceSum(const RowArrays& arrays, const Curve& curve, int e) {
  WorkReal s = 0;
  for (int j = 1; j <= e - 1; ++j) {
    if (!curve.IsFailure(j)) continue;
    ExprReal a = arrays.tail[j];
    s = WorkReal(ExprReal(s) + a * a / ExprReal(arrays.atRisk[j]));
  }
  return s;
}

WorkReal FailuresUpTo(const Curve& curve, StoredReal limit) {
  WorkReal d = 0;
  for (int i = 1; i <= curve.Last(); ++i) {
    if (curve.Time(i) <= limit && curve.IsFailure(i)) d = WorkReal(ExprReal(d) + ExprReal(1));
  }
  return d;
}

WorkReal StandardError(WorkReal s, WorkReal d) {
  if (d == WorkReal(0)) return 0;
  if (d == WorkReal(1)) return WorkReal(Sqrt(s));
  return WorkReal(Sqrt(ExprReal(s) * ExprReal(d) / (ExprReal(d) - ExprReal(1))));
}

// The mean limited to `limit`, no later than the curve's last time, which
// is `lastTime` in place of the last row's own time.
MeanSurvivalRow ComputeMeanSurvivalRow(const std::vector<ProductLimitRow>& rows, StoredReal limit,
                                       StoredReal lastTime, int capacity) {
  ReservedBlocks blocks;
  RowArrays arrays = ReserveRowArrays(blocks, capacity);
  const Curve curve{rows, lastTime};
  MeanSurvivalRow row;
  row.limit = limit;
  if (limit < curve.Time(1)) {
    // S is 1 up to the first time, so the area is the limit itself.
    row.mean = limit > StoredReal(0) ? WorkReal(limit) : WorkReal(0);
    return row;
  }
  int e = FirstAtOrAfter(curve, limit);
  row.mean = AreaUpTo(curve, e, limit);
  FillTailAreas(arrays, curve, e, limit);
  row.error = StandardError(VarianceSum(arrays, curve, e), FailuresUpTo(curve, limit));
  return row;
}

StoredReal LastFailureTime(const std::vector<ProductLimitRow>& rows) {
  StoredReal f = 0;
  for (const ProductLimitRow& row : rows) {
    if (!row.censored) f = row.time;
  }
  return f;
}

// A limit beyond the last time: a curve that has reached 0 ends at the last
// failure F; one that has not is carried on at S(last) up to the limit.
MeanSurvivalRow LimitedRow(const std::vector<ProductLimitRow>& rows, StoredReal limit,
                           StoredReal lastFailure, int capacity) {
  const ProductLimitRow& lastRow = rows.back();
  if (limit > lastRow.time && lastRow.survival == StoredReal(0)) {
    return ComputeMeanSurvivalRow(rows, lastFailure, lastRow.time, capacity);
  }
  if (limit > lastRow.time) return ComputeMeanSurvivalRow(rows, limit, limit, capacity);
  return ComputeMeanSurvivalRow(rows, limit, lastRow.time, capacity);
}

}  // namespace

MeanSurvivalEstimates ComputeMeanSurvivalEstimates(const std::vector<ProductLimitRow>& rows,
                                                   StoredReal cutpoint, StoredReal comparison, int capacity) {
  // Never shorter than the group, whatever the caller's table holds.
  capacity = std::max(capacity, static_cast<int>(rows.size()));
  const StoredReal lastFailure = LastFailureTime(rows);
  MeanSurvivalEstimates means;
  means.lastObservation = ComputeMeanSurvivalRow(rows, rows.back().time, rows.back().time, capacity);
  means.cutpoint = LimitedRow(rows, cutpoint, lastFailure, capacity);
  means.comparison = LimitedRow(rows, comparison, lastFailure, capacity);
  return means;
}
