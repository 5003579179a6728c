// The per-group sequence, then the summary counts, then the tests.
#include "estimation/analysis_result.h"

// Builds one result from a case table that must already be ordered by group and time, since each
// group's last case is read as its largest time. A first pass over the groups finds the limits
// that the second pass needs for the means. The further statistics are added later from the groups
// stored here, so that call comes second.
AnalysisResult ComputeAnalysisResult(const CaseTable& cases, const RunSettings& settings) {
  AnalysisResult result;
  result.settings = settings;
  result.caseCount = cases.caseCount;
  if (cases.groupCount < 1) return result;
  StoredReal largest = cases.caseTime[cases.GroupLast(1)];
  StoredReal comparison = largest;
  // Last times of 10, 14 and 8 give largest 14 and comparison 8; this must finish before any
  // group's mean is computed.
  for (int g = 1; g <= cases.groupCount; ++g) {
    StoredReal lastTime = cases.caseTime[cases.GroupLast(g)];
    if (lastTime > largest) largest = lastTime;
    if (lastTime < comparison) comparison = lastTime;
  }
  result.largestTime = largest;
  result.comparisonTime = comparison;
  for (int g = 1; g <= cases.groupCount; ++g) {
    GroupEstimates group;
    group.label = cases.groupLabel[g];
    group.value = cases.groupValue[g];
    group.productLimit = ComputeProductLimitEstimates(cases, cases.GroupFirst(g), cases.GroupLast(g), settings);
    group.meanSurvival =
        ComputeMeanSurvivalEstimates(group.productLimit.rows, settings.mstCutpoint, comparison, cases.capacity);
    group.steps = ComputeSurvivalSteps(group.productLimit.rows);
    // Group g lands at index g - 1.
    result.groups.push_back(std::move(group));
  }
  result.summary = ComputeSummaryCounts(cases);
  result.hasTests = cases.groupCount > 1;
  if (result.hasTests) result.tests = ComputeTestStatistics(cases);
  return result;
}

void AddFurtherStatistics(AnalysisResult& result, const CaseTable& cases, const StatisticsOptions& options,
                          const StoredReal* stratum) {
  // Values and steps stay parallel: one entry per group, in group order.
  std::vector<double> values;
  std::vector<std::vector<SurvivalStep>> steps;
  for (const GroupEstimates& group : result.groups) {
    values.push_back(static_cast<double>(ToLongDouble(group.value)));
    steps.push_back(group.steps);
  }
  result.further = ComputeFurtherStatistics(CaseTableTestView(cases), values, stratum, steps, options);
}
