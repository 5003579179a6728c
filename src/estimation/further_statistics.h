// The statistics beyond the report's, computed when the JSON export or the
// additional statistics section asks for them: every test of the table of
// weights with its trend, the pairwise tests, the stratified tests and the
// confidence limits of the quantiles.
#pragma once

#include <string>
#include <vector>

#include "estimation/product_limit_estimates.h"
#include "estimation/survival_steps.h"
#include "estimation/test_comparisons.h"

struct StatisticsOptions {
  std::vector<WeightParameters> flemingHarrington = {{1, 0}};  // one test a pair
  std::vector<double> trendScores;                            // empty: the group values
  const TestWeight* pairwiseWeight = nullptr;                 // null: the log-rank
  std::string strataVariable;                                 // empty: not stratified
};

// The 95% limits of a quantile (Brookmeyer and Crowley on the log-log
// pointwise interval): the lower one the first failure time at which the
// interval's lower end is at or below the level, the upper one the first
// at which its upper end is; not found when the band does not get there.
struct QuantileLimits {
  bool lowFound[QuantileLevels + 1] = {};
  bool highFound[QuantileLevels + 1] = {};
  StoredReal low[QuantileLevels + 1] = {};
  StoredReal high[QuantileLevels + 1] = {};
};

QuantileLimits ComputeQuantileLimits(const std::vector<SurvivalStep>& steps);

struct StratifiedTests {
  std::string variable;
  int strata = 0;
  std::vector<KSampleTest> kSample;
};

struct FurtherStatistics {
  bool computed = false;
  std::vector<QuantileLimits> quantileLimits;  // one a group, in order
  std::vector<KSampleTest> kSample;            // every row, the log-rank first
  const TestWeight* pairwiseWeight = nullptr;
  std::vector<PairwiseTest> pairwise;          // three or more groups
  bool stratified = false;
  StratifiedTests strata;
};

// The tests on `cases` (two or more groups, `groupValues` their values,
// the default trend scores), `stratum` each case's value of the strata
// variable (null: not stratified), and the quantile limits of each group's
// steps.
FurtherStatistics ComputeFurtherStatistics(const TestCaseView& cases, const std::vector<double>& groupValues,
                                           const StoredReal* stratum,
                                           const std::vector<std::vector<SurvivalStep>>& groupSteps,
                                           const StatisticsOptions& options);
