#include "estimation/further_statistics.h"

#include <algorithm>

namespace {

// The cases of one value of the strata variable, each group's in their
// order, then those of no group.
struct StratumCases {
  std::vector<StoredReal> time;
  std::vector<std::uint8_t> censored;
  TestCaseView view;
};

void TakeStratum(const TestCaseView& cases, const StoredReal* stratum, StoredReal value, StratumCases& part) {
  part.view = TestCaseView();
  part.view.groups = cases.groups;
  auto take = [&](int i) {
    if (!(stratum[i - 1] == value)) return;
    part.time.push_back(cases.time[i - 1]);
    part.censored.push_back(cases.censored[i - 1]);
  };
  for (int s = 1; s <= cases.groups; ++s) {
    part.view.first[s] = static_cast<int>(part.time.size()) + 1;
    for (int i = cases.first[s]; i <= cases.last[s]; ++i) take(i);
    part.view.last[s] = static_cast<int>(part.time.size());
  }
  for (int i = 1; i <= cases.count; ++i) {
    bool inGroup = false;
    for (int s = 1; s <= cases.groups && !inGroup; ++s) inGroup = i >= cases.first[s] && i <= cases.last[s];
    if (!inGroup) take(i);
  }
  part.view.time = part.time.data();
  part.view.censored = part.censored.data();
  part.view.count = static_cast<int>(part.time.size());
}

StratifiedTests ComputeStrata(const TestCaseView& cases, const StoredReal* stratum,
                              const std::vector<TestRequest>& requests) {
  std::vector<StoredReal> values(stratum, stratum + cases.count);
  std::sort(values.begin(), values.end());
  values.erase(std::unique(values.begin(), values.end()), values.end());
  std::vector<StratumCases> parts(values.size());
  std::vector<TestCaseView> views;
  for (std::size_t v = 0; v < values.size(); ++v) {
    TakeStratum(cases, stratum, values[v], parts[v]);
    views.push_back(parts[v].view);
  }
  StratifiedTests tests;
  tests.strata = static_cast<int>(values.size());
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
  if (cases.groups < 2) return further;
  const std::vector<TestRequest> requests = TestRequests(options.flemingHarrington);
  further.kSample = ComputeKSampleTests(cases, requests).kSample;
  const std::vector<double>& scores = options.trendScores.empty() ? groupValues : options.trendScores;
  for (KSampleTest& test : further.kSample) test.trend = ComputeTrend(test, scores);
  further.pairwiseWeight = options.pairwiseWeight ? options.pairwiseWeight : &TestWeights()[0];
  TestRequest pairRequest{further.pairwiseWeight, options.flemingHarrington.empty() ? WeightParameters{1, 0}
                                                                                    : options.flemingHarrington[0]};
  further.pairwise = ComputePairwiseTests(cases, pairRequest);
  if (stratum) {
    further.stratified = true;
    further.strata = ComputeStrata(cases, stratum, requests);
    further.strata.variable = options.strataVariable;
    for (KSampleTest& test : further.strata.kSample) test.trend = ComputeTrend(test, scores);
  }
  return further;
}
