// The k-sample tests of an analysis with two or more groups: the
// Cox-Mantel (log-rank) test and the generalized Wilcoxon test in Breslow's
// form, each a quadratic form in the scores of groups 1 to G - 1 with
// G - 1 degrees of freedom. The pooled risk sets run over every
// case of the table, those a selection left out included.
#include "estimation/test_statistic_results.h"

#include "base/program_end.h"
#include "base/storage.h"
#include "estimation/chi_square.h"
#include "estimation/matrix_inversion.h"
#include "estimation/shell_sort.h"

namespace {

// The working store: the pooled copy, compacted in place into the failure
// time table (t, d and n of row k at position k), and six 16-bit counts per
// distinct time: n(s,k) for s = 1 to 5 and d(s,k) of the group at hand.
struct TestWork {
  CaseColumn<StoredReal> time;
  CaseColumn<std::uint8_t> flag;
  CaseColumn<std::int16_t> atRisk;
  CaseColumn<std::int16_t> failures;
  CaseColumn<StoredReal> variance;
  std::int16_t* groupCounts = nullptr;
  int m = 0;
  ReservedBlocks blocks;

  std::int16_t& GroupAtRisk(int s, int k) { return groupCounts[(s - 1) * MaxCases + (k - 1)]; }
  std::int16_t& GroupFailures(int k) { return groupCounts[(MaxGroups - 1) * MaxCases + (k - 1)]; }
};

void ReserveWork(TestWork& w) {
  w.time.block = w.blocks.Reserve<StoredReal>(MaxCases);
  w.flag.block = w.blocks.Reserve<std::uint8_t>(MaxCases);
  w.atRisk.block = w.blocks.Reserve<std::int16_t>(MaxCases);
  w.failures.block = w.blocks.Reserve<std::int16_t>(MaxCases);
  w.variance.block = w.blocks.Reserve<StoredReal>(MaxCases);
  w.groupCounts = w.blocks.Reserve<std::int16_t>(MaxGroups * MaxCases);
  if (!w.time.block || !w.flag.block || !w.atRisk.block || !w.failures.block ||
      !w.variance.block || !w.groupCounts) {
    MemoryFailureStop();
  }
}

// Each run of equal times ends in one position holding the run's number at
// risk and all its failures; those with failures become the table's rows.
void BuildFailureTimeTable(TestWork& w) {
  int n = analysis.caseCount;
  for (int i = 1; i <= n; ++i) {
    w.time[i] = analysis.caseTime[i];
    w.flag[i] = analysis.caseCensored[i];
  }
  SortTimesAndFlags(w.time, w.flag, n);
  for (int i = 1; i <= n; ++i) {
    w.atRisk[i] = static_cast<std::int16_t>(n - i + 1);
    w.failures[i] = w.flag[i] == 0 ? 1 : 0;
  }
  for (int i = 2; i <= n; ++i) {
    if (w.time[i] == w.time[i - 1]) {
      w.atRisk[i] = w.atRisk[i - 1];
      w.failures[i] = static_cast<std::int16_t>(w.failures[i] + w.failures[i - 1]);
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

void CountGroupAtRisk(TestWork& w, int s) {
  int last = GroupLast(s);
  int p = GroupFirst(s);
  for (int k = 1; k <= w.m; ++k) {
    while (p <= last && analysis.caseTime[p] < w.time[k]) ++p;
    w.GroupAtRisk(s, k) = static_cast<std::int16_t>(last - p + 1);
  }
}

void CountGroupFailures(TestWork& w, int s) {
  int last = GroupLast(s);
  int p = GroupFirst(s);
  for (int k = 1; k <= w.m; ++k) {
    while (p <= last && analysis.caseTime[p] < w.time[k]) ++p;
    int count = 0;
    for (; p <= last && analysis.caseTime[p] == w.time[k]; ++p) {
      if (IsFailure(p)) ++count;
    }
    w.GroupFailures(k) = static_cast<std::int16_t>(count);
  }
}

// The products of counts are formed as reals: they exceed 16 bits.
void AddScores(TestWork& w, int s, WorkReal& logRank, WorkReal& wilcoxon) {
  logRank = 0;
  wilcoxon = 0;
  for (int k = 1; k <= w.m; ++k) {
    ExprReal nk = w.atRisk[k];
    ExprReal dk = w.failures[k];
    ExprReal nsk = w.GroupAtRisk(s, k);
    ExprReal dsk = w.GroupFailures(k);
    WorkReal e = WorkReal(ExprReal(nsk / nk) * dk);
    logRank = WorkReal(ExprReal(logRank) + ExprReal(dsk - ExprReal(e)));
    wilcoxon = WorkReal(ExprReal(wilcoxon) + nk * dsk - dk * nsk);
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

// Both matrices are sums over the failure times of c(k) (times a positive
// weight) and the covariance of the at-risk shares, so a vector u is in
// their null space exactly when, at every time with c(k) > 0, u takes one
// value over the groups at risk, the last group and the cases of no group
// counting as 0. Rounding can leave such a matrix a pivot above the bound
// and a statistic without meaning; this decides it in whole numbers.
bool MatricesSingularByStructure(TestWork& w, int order) {
  int parent[MatrixLimit + 1];  // node 0: the last group and the cases of no group
  for (int node = 0; node <= order; ++node) parent[node] = node;
  auto root = [&parent](int node) {
    while (parent[node] != node) node = parent[node] = parent[parent[node]];
    return node;
  };
  for (int k = 1; k <= w.m; ++k) {
    int nk = w.atRisk[k];
    if (nk <= 1 || nk == w.failures[k]) continue;  // c(k) = 0
    int first = -1;
    int inGroups = 0;
    for (int s = 1; s <= order; ++s) {
      if (w.GroupAtRisk(s, k) == 0) continue;
      inGroups += w.GroupAtRisk(s, k);
      if (first < 0) first = s;
      else parent[root(s)] = root(first);
    }
    if (inGroups < nk && first >= 0) parent[root(first)] = root(0);
  }
  for (int s = 1; s <= order; ++s) {
    if (root(s) != root(0)) return true;
  }
  return false;
}

ExprReal Delta(int s, int j) { return ExprReal(s == j ? 1 : 0); }

// V(s,j) for s, j = 1 to G - 1: the sum of term(s, j, k) over k = 1 to m,
// in order.
template <typename Term>
void FillMatrix(int order, int m, TestMatrix& v, Term term) {
  for (int s = 1; s <= order; ++s) {
    for (int j = 1; j <= order; ++j) {
      v(s, j) = 0;
      for (int k = 1; k <= m; ++k) v(s, j) = WorkReal(ExprReal(v(s, j)) + term(s, j, k));
    }
  }
}

ExprReal LogRankTerm(TestWork& w, int s, int j, int k) {
  ExprReal nk = w.atRisk[k];
  return ExprReal(w.variance[k]) * ExprReal(ExprReal(w.GroupAtRisk(j, k)) / nk) *
         ExprReal(Delta(s, j) - ExprReal(w.GroupAtRisk(s, k)) / nk);
}

ExprReal WilcoxonTerm(TestWork& w, int s, int j, int k) {
  ExprReal nk = w.atRisk[k];
  ExprReal share = ExprReal(w.GroupAtRisk(s, k)) * ExprReal(Delta(s, j) - ExprReal(w.GroupAtRisk(j, k)) / nk);
  return ExprReal(ExprReal(share / nk) * ExprReal(w.variance[k])) * ExprReal(nk * nk);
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

}  // namespace

TestStatisticResult TestStatisticOf(WorkReal statistic, int df) {
  TestStatisticResult result;
  result.computed = true;
  result.statistic = statistic;
  result.df = df;
  result.pValue = PValue(statistic, df);
  return result;
}

TestStatisticResults ComputeTestStatistics() {
  TestWork w;
  ReserveWork(w);
  BuildFailureTimeTable(w);
  int order = analysis.groupCount - 1;
  TestVector logRankScore;
  TestVector wilcoxonScore;
  for (int s = 1; s <= order; ++s) {
    CountGroupAtRisk(w, s);
    CountGroupFailures(w, s);
    AddScores(w, s, logRankScore(s), wilcoxonScore(s));
  }
  ComputeVarianceFactors(w);

  TestStatisticResults results;
  const bool singularByStructure = MatricesSingularByStructure(w, order);
  TestMatrix v;
  FillMatrix(order, w.m, v, [&w](int s, int j, int k) { return LogRankTerm(w, s, j, k); });
  if (singularByStructure || InvertMatrix(order, v) == WorkReal(0)) {
    results.logRank = SingularResult(order);
    return results;
  }
  results.logRank = TestStatisticOf(QuadraticForm(logRankScore, v, order), order);

  FillMatrix(order, w.m, v, [&w](int s, int j, int k) { return WilcoxonTerm(w, s, j, k); });
  results.wilcoxon = InvertMatrix(order, v) == WorkReal(0)
                         ? SingularResult(order)
                         : TestStatisticOf(QuadraticForm(wilcoxonScore, v, order), order);
  return results;
}

void SortTimesAndFlags(CaseColumn<StoredReal>& times, CaseColumn<std::uint8_t>& flags, int n) {
  struct TimeAndFlag {
    StoredReal time;
    std::uint8_t flag;
  };
  ShellSortPositions(
      n, [&](int i) { return TimeAndFlag{times[i], flags[i]}; },
      [&](int i, const TimeAndFlag& entry) {
        times[i] = entry.time;
        flags[i] = entry.flag;
      },
      [&](int i, const TimeAndFlag& aside) { return times[i] > aside.time; });
}
