// The k-sample tests of an analysis with two or more groups, one for each
// row of the table of weights asked for: each a quadratic form in the
// weighted scores of groups 1 to G - 1 with G - 1 degrees of freedom, from
// one failure time table of the pooled risk sets (every case of the view,
// those a selection left out included).
#include "estimation/test_statistic_results.h"

#include <algorithm>
#include <vector>

#include "base/program_end.h"
#include "base/storage.h"
#include "estimation/chi_square.h"
#include "estimation/chi_square_exact.h"
#include "estimation/matrix_inversion.h"

namespace {

// The working store: the pooled copy, compacted in place into the failure
// time table (t, d and n of row k at position k), and for each group s and
// distinct time k the counts n(s,k) and d(s,k).
struct TestWork {
  CaseColumn<StoredReal> time;
  CaseColumn<std::uint8_t> flag;
  CaseColumn<std::int32_t> atRisk;
  CaseColumn<std::int32_t> failures;
  CaseColumn<StoredReal> variance;
  std::int32_t* groupAtRisk = nullptr;
  std::int32_t* groupFailures = nullptr;
  std::size_t capacity = MaxCases;  // the entries of each column, and of each group's counts
  int m = 0;
  ReservedBlocks blocks;

  std::size_t At(int s, int k) const { return std::size_t(s - 1) * capacity + std::size_t(k - 1); }
  std::int32_t& GroupAtRisk(int s, int k) { return groupAtRisk[At(s, k)]; }
  std::int32_t& GroupFailures(int s, int k) { return groupFailures[At(s, k)]; }
  std::int32_t GroupAtRisk(int s, int k) const { return groupAtRisk[At(s, k)]; }
  std::int32_t GroupFailures(int s, int k) const { return groupFailures[At(s, k)]; }
};

void ReserveWork(TestWork& w, const TestCaseView& cases) {
  // Never shorter than the view, whatever capacity it was given.
  w.capacity = static_cast<std::size_t>(std::max(cases.capacity, cases.count));
  w.time.block = w.blocks.Reserve<StoredReal>(w.capacity);
  w.flag.block = w.blocks.Reserve<std::uint8_t>(w.capacity);
  w.atRisk.block = w.blocks.Reserve<std::int32_t>(w.capacity);
  w.failures.block = w.blocks.Reserve<std::int32_t>(w.capacity);
  w.variance.block = w.blocks.Reserve<StoredReal>(w.capacity);
  w.groupAtRisk = w.blocks.Reserve<std::int32_t>(MaxGroups * w.capacity);
  w.groupFailures = w.blocks.Reserve<std::int32_t>(MaxGroups * w.capacity);
  if (!w.time.block || !w.flag.block || !w.atRisk.block || !w.failures.block ||
      !w.variance.block || !w.groupAtRisk || !w.groupFailures) {
    MemoryFailureStop();
  }
}

// Each run of equal times ends in one position holding the run's number at
// risk and all its failures; those with failures become the table's rows.
void BuildFailureTimeTable(TestWork& w, const TestCaseView& cases) {
  int n = cases.count;
  for (int i = 1; i <= n; ++i) {
    w.time[i] = cases.time[i - 1];
    w.flag[i] = cases.censored[i - 1];
  }
  SortTimesAndFlags(w.time, w.flag, n);
  for (int i = 1; i <= n; ++i) {
    w.atRisk[i] = n - i + 1;
    w.failures[i] = w.flag[i] == 0 ? 1 : 0;
  }
  for (int i = 2; i <= n; ++i) {
    if (w.time[i] == w.time[i - 1]) {
      w.atRisk[i] = w.atRisk[i - 1];
      w.failures[i] += w.failures[i - 1];
      w.failures[i - 1] = 0;
    }
  }
  w.m = 0;
  for (int i = 1; i <= n; ++i) {
    if (w.failures[i] == 0) continue;
    ++w.m;  // never beyond i, so the rows can overwrite the pooled copy
    w.time[w.m] = w.time[i];
    w.failures[w.m] = w.failures[i];
    w.atRisk[w.m] = w.atRisk[i];
  }
}

// One forward scan over the group's cases: a pointer advances past those
// whose time is less than t(k); the cases from it to the group's end are at
// risk, and those at t(k) that are not censored fail.
void CountGroupCases(TestWork& w, const TestCaseView& cases, int s) {
  const int last = cases.last[s];
  int p = cases.first[s];
  for (int k = 1; k <= w.m; ++k) {
    while (p <= last && cases.time[p - 1] < w.time[k]) ++p;
    w.GroupAtRisk(s, k) = last - p + 1;
    int count = 0;
    for (int q = p; q <= last && cases.time[q - 1] == w.time[k]; ++q) {
      if (cases.censored[q - 1] == 0) ++count;
    }
    w.GroupFailures(s, k) = count;
  }
}

void ComputeVarianceFactors(TestWork& w) {
  for (int k = 1; k <= w.m; ++k) {
    int nk = w.atRisk[k];
    int dk = w.failures[k];
    if (nk - 1 == 0) {
      w.variance[k] = 0;
    } else {
      w.variance[k] = StoredReal(ExprReal(ExprReal(nk - dk) / ExprReal(nk - 1)) * ExprReal(dk));
    }
  }
}

// The matrix is a sum over the failure times of w^2 c(k) times the
// covariance of the at-risk shares, so a vector u is in its null space
// exactly when, at every time that adds to it, u takes one value over the
// groups at risk, the last group and the cases of no group counting as 0.
// Rounding can leave such a matrix a pivot above the bound and a statistic
// without meaning; this decides it in whole numbers.
void LinkGroupsAt(const TestWork& w, int k, int order, GroupLinks& links) {
  int first = -1;
  int inGroups = 0;
  for (int s = 1; s <= order; ++s) {
    if (w.GroupAtRisk(s, k) == 0) continue;
    inGroups += w.GroupAtRisk(s, k);
    if (first < 0) first = s;
    else links.Join(s, first);
  }
  if (inGroups < w.atRisk[k] && first >= 0) links.Join(first, 0);
}

ExprReal Delta(int s, int l) { return ExprReal(s == l ? 1 : 0); }

// The products of counts are formed as reals: they exceed 32 bits. One
// forward pass over the failure times adds each time's terms to every
// score and every entry of the matrix, each sum in the order of the times.
void AddTerms(const TestWork& w, KSampleTest& t, int order) {
  const TestWeight& row = *t.request.weight;
  RiskSetPoint point;
  for (int k = 1; k <= w.m; ++k) {
    const ExprReal nk = w.atRisk[k];
    const ExprReal dk = w.failures[k];
    point.atRisk = nk;
    point.failures = dk;
    point.petoSurvival = ExprReal(point.petoSurvival * ExprReal(ExprReal(1) - ExprReal(dk / ExprReal(nk + ExprReal(1)))));
    const ExprReal weight = row.weight(point, t.request.parameters);
    for (int s = 1; s <= t.groups; ++s) {
      const ExprReal nsk = w.GroupAtRisk(s, k);
      const ExprReal dsk = w.GroupFailures(s, k);
      t.observed(s) = WorkReal(ExprReal(t.observed(s)) + dsk);
      t.expected(s) = WorkReal(ExprReal(t.expected(s)) + ExprReal(nsk / nk) * dk);
      const WorkReal e = WorkReal(ExprReal(ExprReal(weight * nsk) / nk) * dk);
      t.score(s) = WorkReal(ExprReal(t.score(s)) + ExprReal(ExprReal(weight * dsk) - ExprReal(e)));
    }
    const ExprReal factor = ExprReal(weight * weight) * ExprReal(w.variance[k]);
    for (int s = 1; s <= t.groups; ++s) {
      for (int l = 1; l <= t.groups; ++l) {
        const ExprReal share = ExprReal(w.GroupAtRisk(l, k)) / nk;
        t.variance(s, l) = WorkReal(ExprReal(t.variance(s, l)) +
                                    factor * share * ExprReal(Delta(s, l) - ExprReal(w.GroupAtRisk(s, k)) / nk));
      }
    }
    if (!(factor == ExprReal(0))) LinkGroupsAt(w, k, order, t.links);
    point.survivalBefore = ExprReal(point.survivalBefore * ExprReal(ExprReal(1) - ExprReal(dk / nk)));
  }
}

WorkReal PValue(WorkReal statistic, int df) {
  if (statistic == WorkReal(0)) return 1;
  return WorkReal(Abs(ExprReal(ChiSquareUpperTail(statistic, df))));
}

// A matrix without an inverse: no statistic, only its degrees of freedom.
TestStatisticResult SingularResult(int df) {
  TestStatisticResult result;
  result.computed = true;
  result.singular = true;
  result.df = df;
  return result;
}

// The statistic over groups 1 to G - 1: the last group is left out of the
// scores and the matrix.
KSampleTest ComputeKSampleTest(const TestWork& w, const TestRequest& request, int groups) {
  const int order = groups - 1;
  KSampleTest t;
  t.request = request;
  t.groups = groups;
  t.links = GroupLinks(order);
  AddTerms(w, t, order);
  t.test = KSampleStatistic(t);
  return t;
}

}  // namespace

GroupLinks::GroupLinks(int order) {
  for (int node = 0; node <= order; ++node) parent[node] = node;
}

int GroupLinks::Root(int node) {
  while (parent[node] != node) node = parent[node] = parent[parent[node]];
  return node;
}

void GroupLinks::Merge(GroupLinks& other, int order) {
  for (int s = 1; s <= order; ++s) Join(s, other.Root(s));
}

bool GroupLinks::AllJoined(int order) {
  for (int s = 1; s <= order; ++s) {
    if (Root(s) != Root(0)) return false;
  }
  return true;
}

TestStatisticResult KSampleStatistic(KSampleTest& test) {
  const int order = test.groups - 1;
  TestMatrix inverse = test.variance;
  if (!test.links.AllJoined(order) || InvertMatrix(order, inverse) == WorkReal(0)) return SingularResult(order);
  return TestStatisticOf(QuadraticForm(test.score, inverse, order), order);
}

TestStatisticResult TestStatisticOf(WorkReal statistic, int df) {
  TestStatisticResult result;
  result.computed = true;
  result.statistic = statistic;
  result.df = df;
  result.pValue = PValue(statistic, df);
  result.exactPValue = ChiSquareUpperTailExact(static_cast<double>(ToLongDouble(statistic)), df);
  return result;
}

TestStatisticResults ComputeKSampleTests(const TestCaseView& cases, std::span<const TestRequest> requests,
                                         bool everyTest) {
  TestWork w;
  ReserveWork(w, cases);
  BuildFailureTimeTable(w, cases);
  for (int s = 1; s <= cases.groups; ++s) CountGroupCases(w, cases, s);
  ComputeVarianceFactors(w);
  TestStatisticResults results;
  bool reached = true;
  for (const TestRequest& request : requests) {
    if (!reached) {
      KSampleTest skipped;
      skipped.request = request;
      skipped.groups = cases.groups;
      results.kSample.push_back(skipped);
      continue;
    }
    results.kSample.push_back(ComputeKSampleTest(w, request, cases.groups));
    // The run ends on a singular log-rank matrix.
    reached = everyTest || !(results.kSample.size() == 1 && results.kSample[0].test.singular);
  }
  return results;
}

TestCaseView CaseTableTestView(const CaseTable& cases) {
  TestCaseView view;
  view.time = &cases.caseTime[1];
  view.censored = &cases.caseCensored[1];
  view.count = cases.caseCount;
  view.capacity = cases.capacity;
  view.groups = cases.groupCount;
  for (int s = 1; s <= cases.groupCount; ++s) {
    view.first[s] = cases.GroupFirst(s);
    view.last[s] = cases.GroupLast(s);
  }
  return view;
}

TestStatisticResults ComputeTestStatistics(const CaseTable& cases) {
  const std::vector<TestRequest> requests = ReportTestRequests();
  return ComputeKSampleTests(CaseTableTestView(cases), requests);
}

// Any order by time serves: the failure time table counts each time's
// cases whatever their order among themselves. The copy is mostly a few
// ascending runs (each group's cases are in time order), which are merged;
// anything more broken up is sorted whole.
void SortTimesAndFlags(CaseColumn<StoredReal>& times, CaseColumn<std::uint8_t>& flags, int n) {
  struct TimeAndFlag {
    StoredReal time;
    std::uint8_t flag;
  };
  static std::vector<TimeAndFlag> scratch;
  const int count = n;
  if (count < 2) return;
  if (scratch.size() < std::size_t(count)) scratch.resize(std::size_t(count));
  TimeAndFlag* entries = scratch.data();
  for (int i = 1; i <= count; ++i) entries[i - 1] = {times[i], flags[i]};
  const auto earlier = [](const TimeAndFlag& a, const TimeAndFlag& b) { return a.time < b.time; };
  constexpr int MostRuns = 16;
  int bound[MostRuns + 1] = {0};
  int runs = 1;
  for (int i = 1; i < count && runs <= MostRuns; ++i) {
    if (entries[i].time < entries[i - 1].time && ++runs <= MostRuns) bound[runs - 1] = i;
  }
  if (runs > MostRuns) {
    std::sort(entries, entries + count, earlier);
  } else {
    bound[runs] = count;
    // Pairs of neighbouring runs merged until one is left.
    for (int width = 1; width < runs; width *= 2) {
      for (int r = 0; r + width < runs; r += 2 * width) {
        std::inplace_merge(entries + bound[r], entries + bound[r + width],
                           entries + bound[std::min(r + 2 * width, runs)], earlier);
      }
    }
  }
  for (int i = 1; i <= count; ++i) {
    times[i] = entries[i - 1].time;
    flags[i] = entries[i - 1].flag;
  }
}
