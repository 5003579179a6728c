/*
 * Computes the optional further statistics in one pass: quantile limits for each group's curve,
 * then, given at least two groups, the k-sample, pairwise and stratified tests with their trends.
 * Case positions and group numbers count from 1, while the time, censoring and stratum arrays are
 * read at position minus 1. For the stratified tests the cases are regrouped into one
 * self-contained view per stratum, and these views are handed over together.
 */
#include "estimation/further_statistics.h"

#include <algorithm>

namespace {

// The cases of one value of the strata variable, each group's in their
// order, then those of no group.
struct StratumCases {
  std::vector<StoredReal> time;
  std::vector<std::uint8_t> censored;
  // Points into the two vectors above. Moving the struct keeps their buffers, so the pointers
  // survive growth of the enclosing vector; a copy would still point at the source's data.
  TestCaseView view;
};

// The positions of one stratum, ascending, become its cases: each
// group's in their order (so in time order), then those of no group.
void TakeStratum(const TestCaseView& cases, const std::vector<int>& groupOf, const int* positions, int count,
                 StratumCases& part) {
  part.view = TestCaseView();
  // The full group count is kept even if a group has no case here, so group s means the same in
  // each stratum.
  part.view.groups = cases.groups;
  // The extra last pass, turned into group 0, collects the cases of no group.
  for (int s = 1; s <= cases.groups + 1; ++s) {
    const int group = s <= cases.groups ? s : 0;
    if (group != 0) part.view.first[s] = static_cast<int>(part.time.size()) + 1;
    for (int k = 0; k < count; ++k) {
      const int i = positions[k];
      if (groupOf[static_cast<std::size_t>(i)] != group) continue;
      part.time.push_back(cases.time[i - 1]);
      part.censored.push_back(cases.censored[i - 1]);
    }
    // A group absent from the stratum gets last one below first: after two cases, first is 3 and
    // last is 2.
    if (group != 0) part.view.last[s] = static_cast<int>(part.time.size());
  }
  // Taken only once the vectors are full, since growth could move their storage.
  part.view.time = part.time.data();
  part.view.censored = part.censored.data();
  part.view.count = static_cast<int>(part.time.size());
}

// The positions ordered by their stratum's value, ascending within each
// (a stable sort), are cut into the strata in one pass.
StratifiedTests ComputeStrata(const TestCaseView& cases, const StoredReal* stratum,
                              const std::vector<TestRequest>& requests) {
  // Positions outside each group's range keep 0, meaning no group.
  std::vector<int> groupOf(static_cast<std::size_t>(cases.count) + 1, 0);
  for (int s = 1; s <= cases.groups; ++s) {
    for (int i = cases.first[s]; i <= cases.last[s]; ++i) groupOf[static_cast<std::size_t>(i)] = s;
  }
  std::vector<int> order(static_cast<std::size_t>(cases.count));
  for (int i = 1; i <= cases.count; ++i) order[static_cast<std::size_t>(i - 1)] = i;
  std::stable_sort(order.begin(), order.end(), [stratum](int a, int b) { return stratum[a - 1] < stratum[b - 1]; });
  std::vector<StratumCases> parts;
  // Stratum values 2, 1, 2 give the order 2, 1, 3 and so the strata {2} and {1, 3}.
  for (std::size_t start = 0; start < order.size();) {
    std::size_t end = start + 1;
    while (end < order.size() && stratum[order[end] - 1] == stratum[order[start] - 1]) ++end;
    parts.emplace_back();
    TakeStratum(cases, groupOf, order.data() + start, static_cast<int>(end - start), parts.back());
    start = end;
  }
  std::vector<TestCaseView> views;
  for (const StratumCases& part : parts) views.push_back(part.view);
  StratifiedTests tests;
  tests.strata = static_cast<int>(parts.size());
  tests.kSample = ComputeStratifiedTests(views, requests);
  return tests;
}

}  // namespace

QuantileLimits ComputeQuantileLimits(const std::vector<SurvivalStep>& steps) {
  QuantileLimits limits;
  for (int m = 1; m <= QuantileLevels; ++m) {
    const double level = LevelQuarters(m) / 4.0;
    // Where S is 0 the interval is not defined and the step is passed over.
    for (const SurvivalStep& step : steps) {
      if (!step.hasInterval) continue;
      // With intervals 0.6 to 0.9 at time 5 and 0.4 to 0.7 at time 8, level 0.75 gets limits 5 and
      // 8; level 0.5 gets a lower limit of 8 and no upper one.
      if (!limits.lowFound[m] && step.confLow <= level) {
        limits.lowFound[m] = true;
        limits.low[m] = step.time;
      }
      if (!limits.highFound[m] && step.confHigh <= level) {
        limits.highFound[m] = true;
        limits.high[m] = step.time;
      }
    }
  }
  return limits;
}

FurtherStatistics ComputeFurtherStatistics(const TestCaseView& cases, const std::vector<double>& groupValues,
                                           const StoredReal* stratum,
                                           const std::vector<std::vector<SurvivalStep>>& groupSteps,
                                           const StatisticsOptions& options) {
  FurtherStatistics further;
  further.computed = true;
  for (const std::vector<SurvivalStep>& steps : groupSteps) further.quantileLimits.push_back(ComputeQuantileLimits(steps));
  // A single group still returns its quantile limits, marked as computed.
  if (cases.groups < 2) return further;
  const std::vector<TestRequest> requests = TestRequests(options.flemingHarrington);
  further.kSample = ComputeKSampleTests(cases, requests).kSample;
  const std::vector<double>& scores = options.trendScores.empty() ? groupValues : options.trendScores;
  for (KSampleTest& test : further.kSample) test.trend = ComputeTrend(test, scores);
  further.pairwiseWeight = options.pairwiseWeight ? options.pairwiseWeight : &TestWeights()[0];
  // Only the first parameter pair is used for the pairwise tests, however many were requested.
  TestRequest pairRequest{further.pairwiseWeight, options.flemingHarrington.empty() ? WeightParameters{1, 0}
                                                                                    : options.flemingHarrington[0]};
  further.pairwise = ComputePairwiseTests(cases, pairRequest);
  // The pointer alone decides on stratification; the variable's name is merely recorded.
  if (stratum) {
    further.stratified = true;
    further.strata = ComputeStrata(cases, stratum, requests);
    further.strata.variable = options.strataVariable;
    for (KSampleTest& test : further.strata.kSample) test.trend = ComputeTrend(test, scores);
  }
  return further;
}
