// The per-group report and the mean survival time. The mean is the area
// under the product-limit curve from 0 up to a limit T (the curve being 1
// before the first time); its standard error sums, over the failures
// before T, the squared tail area from the failure to T over r(r - 1),
// with the factor d/(d - 1) for the d failures at times up to T.
#include "estimation/group_analyses.h"

#include <string>

#include "console/report_channel.h"
#include "estimation/product_limit_table.h"
#include "estimation/summary_table.h"
#include "run/analysis_state.h"
#include "run/program_end.h"
#include "run/storage.h"

namespace {

StoredReal Time(int i) { return analysis.caseTime[i]; }
StoredReal Survival(int i) { return analysis.caseSurvival[i]; }

struct RowArrays {
  CaseColumn<StoredReal> rectangle;  // Y(j): from t(j) to the next time (or T) under S(j)
  CaseColumn<StoredReal> tail;       // A(j): from t(j) to T
  CaseColumn<StoredReal> atRisk;     // Z(j) = r(r - 1)
};

RowArrays ReserveRowArrays(ReservedBlocks& blocks) {
  RowArrays arrays{{blocks.Reserve<StoredReal>(MaxCases)},
                   {blocks.Reserve<StoredReal>(MaxCases)},
                   {blocks.Reserve<StoredReal>(MaxCases)}};
  if (!arrays.rectangle.block || !arrays.tail.block || !arrays.atRisk.block) MemoryFailureStop();
  for (int i = 1; i <= MaxCases; ++i) {
    arrays.rectangle[i] = 0;
    arrays.tail[i] = 0;
    arrays.atRisk[i] = 0;
  }
  return arrays;
}

// The first position with t(e) >= T; T never exceeds t(last) here.
int FirstAtOrAfter(int first, int last, StoredReal limit) {
  int e = first;
  while (e < last && Time(e) < limit) ++e;
  return e;
}

// The area under S(j) from t(j) to `end`.
ExprReal Rectangle(int j, StoredReal end) {
  return (ExprReal(end) - ExprReal(Time(j))) * ExprReal(Survival(j));
}

// The whole rectangles up to t(e), then the one beyond T taken back and
// replaced by its part up to T.
WorkReal AreaUpTo(int first, int e, StoredReal limit) {
  WorkReal mst = Time(first);
  for (int j = first; j <= e - 1; ++j) mst = WorkReal(ExprReal(mst) + Rectangle(j, Time(j + 1)));
  if (Time(e) > limit) {
    mst = WorkReal(ExprReal(mst) - Rectangle(e - 1, Time(e)));
    mst = WorkReal(ExprReal(mst) + Rectangle(e - 1, limit));
  }
  return mst;
}

// Tail areas to T itself: the rectangle that straddles T stops at T.
void FillTailAreas(RowArrays& arrays, int first, int last, int e, StoredReal limit) {
  for (int j = first; j <= e - 1; ++j) {
    StoredReal end = j + 1 == e && Time(e) > limit ? limit : Time(j + 1);
    arrays.rectangle[j] = StoredReal(Rectangle(j, end));
  }
  WorkReal total = 0;
  for (int j = first; j <= e - 1; ++j) {
    total = WorkReal(ExprReal(total) + ExprReal(arrays.rectangle[j]));
  }
  arrays.tail[first] = StoredReal(total);
  for (int j = first + 1; j <= e - 1; ++j) {
    arrays.tail[j] = StoredReal(ExprReal(arrays.tail[j - 1]) - ExprReal(arrays.rectangle[j - 1]));
  }
  for (int j = first; j <= e - 1; ++j) {
    arrays.atRisk[j] = StoredReal(ExprReal(last - j) * ExprReal(last - j + 1));
  }
}

// Positions before e are exactly those with times before T.
WorkReal VarianceSum(const RowArrays& arrays, int first, int e) {
  WorkReal s = 0;
  for (int j = first; j <= e - 1; ++j) {
    if (!IsFailure(j)) continue;
    ExprReal a = arrays.tail[j];
    s = WorkReal(ExprReal(s) + a * a / ExprReal(arrays.atRisk[j]));
  }
  return s;
}

WorkReal FailuresUpTo(int first, int last, StoredReal limit) {
  WorkReal d = 0;
  for (int i = first; i <= last; ++i) {
    if (Time(i) <= limit && IsFailure(i)) d = WorkReal(ExprReal(d) + ExprReal(1));
  }
  return d;
}

WorkReal StandardError(WorkReal s, WorkReal d) {
  if (d == WorkReal(0)) return 0;
  if (d == WorkReal(1)) return WorkReal(Sqrt(s));
  return WorkReal(Sqrt(ExprReal(s) * ExprReal(d) / (ExprReal(d) - ExprReal(1))));
}

void WriteMeanSurvivalHeading() {
  ReportLineEnd();
  ReportLineEnd();
  ReportText(std::string(15, ' ') + "MEAN SURVIVAL TIME");
  ReportLineEnd();
  ReportLineEnd();
  ReportText("METHOD" + std::string(12, ' ') + "MST    LIMITED TO    STD. ERROR");
  ReportLineEnd();
}

// A limit beyond the last time: a curve that has reached 0 ends at the last
// failure F; one that has not is carried on at S(last) up to the limit.
void WriteLimitedRow(std::string_view label, int first, int last, StoredReal limit,
                     StoredReal lastFailure) {
  StoredReal lastTime = Time(last);
  if (limit > lastTime && Survival(last) == StoredReal(0)) {
    WriteMeanSurvivalRow(label, first, last, lastFailure);
  } else if (limit > lastTime) {
    analysis.caseTime[last] = limit;
    WriteMeanSurvivalRow(label, first, last, limit);
    analysis.caseTime[last] = lastTime;
  } else {
    WriteMeanSurvivalRow(label, first, last, limit);
  }
}

StoredReal LastFailureTime(int first, int last) {
  StoredReal f = 0;
  for (int i = first; i <= last; ++i) {
    if (IsFailure(i)) f = Time(i);
  }
  return f;
}

void WriteGroupReport(int g, StoredReal comparison) {
  int first = GroupFirst(g);
  int last = GroupLast(g);
  StoredReal lastFailure = LastFailureTime(first, last);
  WriteProductLimitTable(analysis.groupLabel[g], analysis.groupSize[g], first, last);
  EnsureRoom(12);
  WriteMeanSurvivalHeading();
  WriteMeanSurvivalRow("LAST OBS. ", first, last, Time(last));
  WriteLimitedRow("CUTPOINT  ", first, last, analysis.mstCutpoint, lastFailure);
  WriteLimitedRow("COMPARISON", first, last, comparison, lastFailure);
}

}  // namespace

void WriteMeanSurvivalRow(std::string_view label, std::int16_t first, std::int16_t last,
                          StoredReal limit) {
  ReservedBlocks blocks;
  RowArrays arrays = ReserveRowArrays(blocks);
  WorkReal mst = 0;
  WorkReal se = 0;
  if (limit < Time(first)) {
    // S is 1 up to the first time, so the area is the limit itself.
    mst = limit > StoredReal(0) ? WorkReal(limit) : WorkReal(0);
  } else {
    int e = FirstAtOrAfter(first, last, limit);
    mst = AreaUpTo(first, e, limit);
    FillTailAreas(arrays, first, last, e, limit);
    se = StandardError(VarianceSum(arrays, first, e), FailuresUpTo(first, last, limit));
  }
  ReportLineEnd();
  ReportText(label);
  ReportReal(mst, 12, 3);
  ReportReal(limit, 9, 2);
  ReportReal(se, 15, 4);
  ReportLineEnd();
}

void WriteGroupAnalyses() {
  if (analysis.groupCount < 1) return;
  StoredReal largest = Time(GroupLast(1));
  StoredReal comparison = largest;
  for (int g = 1; g <= analysis.groupCount; ++g) {
    StoredReal lastTime = Time(GroupLast(g));
    if (lastTime > largest) largest = lastTime;
    if (lastTime < comparison) comparison = lastTime;
  }
  analysis.largestTime = largest;
  for (int g = 1; g <= analysis.groupCount; ++g) WriteGroupReport(g, comparison);
  WriteSummaryTable();
}
