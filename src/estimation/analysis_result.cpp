// The per-group sequence, then the summary counts, then the tests.
#include "estimation/analysis_result.h"

#include "base/analysis_state.h"

AnalysisResult ComputeAnalysisResult() {
  AnalysisResult result;
  if (analysis.groupCount < 1) return result;
  StoredReal largest = analysis.caseTime[GroupLast(1)];
  StoredReal comparison = largest;
  for (int g = 1; g <= analysis.groupCount; ++g) {
    StoredReal lastTime = analysis.caseTime[GroupLast(g)];
    if (lastTime > largest) largest = lastTime;
    if (lastTime < comparison) comparison = lastTime;
  }
  result.largestTime = largest;
  result.comparisonTime = comparison;
  for (int g = 1; g <= analysis.groupCount; ++g) {
    GroupEstimates group;
    group.label = analysis.groupLabel[g];
    group.value = analysis.groupValue[g];
    group.productLimit = ComputeProductLimitEstimates(GroupFirst(g), GroupLast(g));
    group.meanSurvival =
        ComputeMeanSurvivalEstimates(group.productLimit.rows, analysis.mstCutpoint, comparison);
    group.steps = ComputeSurvivalSteps(group.productLimit.rows);
    result.groups.push_back(std::move(group));
  }
  result.summary = ComputeSummaryCounts();
  result.hasTests = analysis.groupCount > 1;
  if (result.hasTests) result.tests = ComputeTestStatistics();
  return result;
}

void AddFurtherStatistics(AnalysisResult& result, const StatisticsOptions& options, const StoredReal* stratum) {
  std::vector<double> values;
  std::vector<std::vector<SurvivalStep>> steps;
  for (const GroupEstimates& group : result.groups) {
    values.push_back(static_cast<double>(ToLongDouble(group.value)));
    steps.push_back(group.steps);
  }
  result.further = ComputeFurtherStatistics(CaseTableTestView(), values, stratum, steps, options);
}
