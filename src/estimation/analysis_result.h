// The analysis result: every number of one pass, computed before anything
// prints, plots or exports it. The report, the plot and other outputs read
// it; nothing in it is rounded for print.
#pragma once

#include <string>
#include <vector>

#include "base/case_table.h"
#include "base/real_types.h"
#include "base/run_settings.h"
#include "estimation/further_statistics.h"
#include "estimation/mean_survival_estimates.h"
#include "estimation/product_limit_estimates.h"
#include "estimation/summary_counts.h"
#include "estimation/survival_steps.h"
#include "estimation/test_statistic_results.h"

struct GroupEstimates {
  std::string label;
  StoredReal value = 0;  // the group variable's value
  ProductLimitEstimates productLimit;
  MeanSurvivalEstimates meanSurvival;
  std::vector<SurvivalStep> steps;  // the curve's steps, for the exports
};

struct AnalysisResult {
  RunSettings settings;  // the answers the pass was computed with
  int caseCount = 0;     // the cases used
  std::vector<GroupEstimates> groups;  // groups 1 to groupCount in order
  StoredReal largestTime = 0;          // the largest of the groups' last times
  StoredReal comparisonTime = 0;       // the smallest of them: the common mean limit
  SummaryCounts summary;
  bool hasTests = false;  // two or more groups
  TestStatisticResults tests;
  FurtherStatistics further;  // computed only when asked for
};

// The whole pass from the ordered case table and the run's settings. The
// working blocks are reserved in the order the sections need them (each
// group's table and mean rows in turn, then the tests); a failed
// reservation ends the run with the memory message.
AnalysisResult ComputeAnalysisResult(const CaseTable& cases, const RunSettings& settings);

// The statistics beyond the report's, from the same ordered case table;
// `stratum` each case's value of the strata variable (null: none).
void AddFurtherStatistics(AnalysisResult& result, const CaseTable& cases, const StatisticsOptions& options,
                          const StoredReal* stratum);
