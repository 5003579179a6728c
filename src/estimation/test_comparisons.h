// The comparisons beyond the k-sample tests: the test for trend across
// ordered groups, the tests of each pair of groups alone with their
// P-values adjusted for the number of pairs, and the tests stratified by
// a variable of the file.
#pragma once

#include <span>
#include <vector>

#include "estimation/test_statistic_results.h"

// The trend of `test` with one score a group; not computed below three
// groups, for a test that was not computed, or with a score list of
// another length.
TrendTest ComputeTrend(const KSampleTest& test, std::span<const double> scores);

// One pair of groups, tested on their cases alone.
struct PairwiseTest {
  int first = 0;   // group numbers, first < second
  int second = 0;
  TestStatisticResult test;  // df 1
  bool adjusted = false;     // false where the test has no P-value
  double holm = 0;
  double benjaminiHochberg = 0;
  double bonferroni = 0;
};

// Every pair of the view's groups (three or more), in the order 1-2, 1-3,
// ..., 2-3, ..., with the test of `request`.
std::vector<PairwiseTest> ComputePairwiseTests(const TestCaseView& cases, const TestRequest& request);

// The adjustments of R's p.adjust over the P-values given (NaN: none, left
// out of the count and of the result), in their order.
std::vector<double> HolmAdjusted(std::span<const double> p);
std::vector<double> BenjaminiHochbergAdjusted(std::span<const double> p);
std::vector<double> BonferroniAdjusted(std::span<const double> p);

// The tests of `requests` with the scores, the observed and expected
// numbers and the matrices summed over the strata, each weight computed
// within its own stratum. Every view holds the same groups.
std::vector<KSampleTest> ComputeStratifiedTests(std::span<const TestCaseView> strata,
                                                std::span<const TestRequest> requests);
