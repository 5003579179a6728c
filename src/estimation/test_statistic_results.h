// The records of the k-sample tests, one a row of the table of weights
// (estimation/test_weights.h): each a quadratic form in the weighted
// scores of groups 1 to G - 1 with G - 1 degrees of freedom, with the
// observed and expected failures, the scores and the variance matrix of
// all G groups.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/case_table.h"
#include "estimation/matrix_inversion.h"
#include "estimation/test_weights.h"

struct TestStatisticResult {
  bool computed = false;  // the tests after a singular log-rank matrix are not reached
  bool singular = false;  // no statistic: the matrix had no inverse
  WorkReal statistic = 0;
  int df = 0;
  WorkReal pValue = 0;      // by the report's chi-square routine
  double exactPValue = 0;   // the upper tail to full precision, for the exports
};

// Which groups 1 to `order` the failure times that add to a matrix join to
// node 0 (the last group and the cases of no group) or to each other: the
// matrix has an inverse only when every group is joined to node 0.
struct GroupLinks {
  int parent[MatrixLimit + 1];
  explicit GroupLinks(int order = MatrixLimit);
  int Root(int node);
  void Join(int a, int b) { parent[Root(a)] = Root(b); }
  // Adds the joins of `other`, as those of another stratum.
  void Merge(GroupLinks& other, int order);
  bool AllJoined(int order);
};

// The test for trend of one weight across ordered groups: with scores c,
// (c'U)^2 / (c'Vc) on 1 degree of freedom, and z = c'U / sqrt(c'Vc) for a
// one-sided reading (positive: more failures than expected where c is large).
struct TrendTest {
  bool computed = false;  // three or more groups, one score each
  std::vector<double> scores;
  TestStatisticResult test;  // singular when c'Vc is not above 0
  double z = 0;
};

// One test of the family. Vectors and the matrix hold groups 1 to `groups`.
struct KSampleTest {
  TestRequest request;
  TestStatisticResult test;
  int groups = 0;
  TestVector observed;  // the failures of each group
  TestVector expected;  // the sum over the failure times of n(s) d / n, unweighted
  TestVector score;     // U(s) = sum of w (d(s) - n(s) d / n)
  TestMatrix variance;  // V(s,l) = sum of w^2 c n(l)/n (delta - n(s)/n), c = d (n - d) / (n - 1)
  GroupLinks links;
  TrendTest trend;
};

struct TestStatisticResults {
  std::vector<KSampleTest> kSample;  // in the order of the requests: the log-rank first

  const TestStatisticResult& LogRank() const { return kSample[0].test; }
  const TestStatisticResult& Wilcoxon() const { return kSample[1].test; }
};

// The cases a family of tests compares: positions 1 to `count` of the two
// columns are the pooled risk sets, groups 1 to `groups` hold positions
// first[s] to last[s] each, times ascending; positions in no group count
// in the pooled numbers only.
struct TestCaseView {
  const StoredReal* time = nullptr;  // position i at time[i - 1]
  const std::uint8_t* censored = nullptr;  // 0 a failure
  int count = 0;
  int capacity = MaxCases;  // the entries the working store is reserved for, at least count
  int groups = 0;
  int first[MaxGroups + 1] = {};
  int last[MaxGroups + 1] = {};
};

// The tests of `requests` (the first of them the log-rank) on 2 to 6
// groups. Reserves its working store for the call; a failed reservation
// ends the run with the memory message. After a singular log-rank matrix
// the later tests are not computed, unless `everyTest` (the parts of a
// stratified test).
TestStatisticResults ComputeKSampleTests(const TestCaseView& cases, std::span<const TestRequest> requests,
                                         bool everyTest = false);

// The report's tests (the log-rank and the generalized Wilcoxon) on the
// groups of the case table.
TestStatisticResults ComputeTestStatistics(const CaseTable& cases);

// The case table's groups, every case of it in the pooled risk sets.
TestCaseView CaseTableTestView(const CaseTable& cases);

// The statistic over groups 1 to G - 1 from the scores, the matrix and the
// links of `test` (summed over strata, say).
TestStatisticResult KSampleStatistic(KSampleTest& test);

// A statistic with df degrees of freedom and its chi-square P-values.
TestStatisticResult TestStatisticOf(WorkReal statistic, int df);

// Sorts entries 1 to n of `times` ascending, each flag moving with its time.
void SortTimesAndFlags(CaseColumn<StoredReal>& times, CaseColumn<std::uint8_t>& flags, int n);
