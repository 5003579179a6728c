#include "estimation/analysis_result.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "report/report_fixture.h"

namespace {

using AnalysisResultTest = ReportTest;

double Value(auto v) { return static_cast<double>(ToLongDouble(v)); }

// Single precision of the stored values; the records hold them unrounded,
// so a value rounded to the report's decimals would miss by far more.
constexpr double kStored = 2e-6;

struct ExpectedRow {
  double time;
  bool censored;
  double survival, error, greenwood;
  int failures, casesAfter;
  double id;
};

// The worked example by hand: S = (r - 1)/r products, V the Greenwood sum
// of 1/((r - 1) r), SE = S sqrt(V).
TEST_F(AnalysisResultTest, TheRowsOfTheWorkedExampleHoldTheExactEstimates) {
  LoadGroups({kWorkedExample});
  const AnalysisResult result = Compute();
  ASSERT_EQ(result.groups.size(), 1u);
  const std::vector<ProductLimitRow>& rows = result.groups[0].productLimit.rows;
  const double v2 = 1.0 / 20 + 1.0 / 12, v3 = v2 + 1.0 / 6;
  const ExpectedRow expected[] = {
      {2, false, 0.8, 0.8 * std::sqrt(1.0 / 20), 1.0 / 20, 1, 4, 11},
      {2, false, 0.6, 0.6 * std::sqrt(v2), v2, 2, 3, 12},
      {3, false, 0.4, 0.4 * std::sqrt(v3), v3, 3, 2, 13},
      {3, true, 0.4, 0.4 * std::sqrt(v3), v3, 3, 1, 14},
      {5, false, 0, 0, v3, 4, 0, 15},
  };
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ExpectedRow& e = expected[i];
    EXPECT_EQ(Value(rows[i].time), e.time) << i;
    EXPECT_EQ(rows[i].censored, e.censored) << i;
    EXPECT_NEAR(Value(rows[i].survival), e.survival, kStored) << i;
    EXPECT_NEAR(Value(rows[i].error), e.error, kStored) << i;
    EXPECT_NEAR(Value(rows[i].greenwood), e.greenwood, kStored) << i;
    EXPECT_EQ(rows[i].failures, e.failures) << i;
    EXPECT_EQ(rows[i].casesAfter, e.casesAfter) << i;
    EXPECT_EQ(Value(rows[i].id), e.id) << i;
  }
  // 0.6 is the first estimate at or below 0.75, 0.4 below 0.5, 0 below 0.25.
  const QuantileEstimates& q = result.groups[0].productLimit.quantiles;
  const double times[] = {0, 2, 3, 5};
  const int failures[] = {0, 2, 3, 4};
  for (int m = 1; m <= QuantileLevels; ++m) {
    EXPECT_TRUE(q.found[m]) << m;
    EXPECT_EQ(Value(q.time[m]), times[m]) << m;
    EXPECT_EQ(q.failure[m], failures[m]) << m;
  }
  EXPECT_TRUE(result.groups[0].productLimit.chosenTimeRows.empty());
  EXPECT_FALSE(result.hasTests);
}

struct MeanCase {
  const char* name;
  TestGroup group;
  double cutpoint;
  double mean, limit, error;  // of the cutpoint row
};

TEST_F(AnalysisResultTest, MeanSurvivalRowsTakeTheLimitTheyUse) {
  // The worked example: area 2 + 0.6 + 0.8 = 3.4 to 5; variance sum
  // 1.4^2/20 + 1.4^2/12 + 0.8^2/6 = 0.368 with the factor 4/3.
  const double workedError = std::sqrt(0.368 * 4 / 3);
  const std::vector<MeanCase> cases = {
      {"a cutpoint inside the curve", kWorkedExample, 4, 3.0, 4, -1},
      {"beyond a curve that reached 0: its last failure", kWorkedExample, 10, 3.4, 5, workedError},
      {"before the first time: the limit itself", kWorkedExample, 1, 1, 1, 0},
      // S = 1/2 after the failure at 1, carried on from the censored case
      // at 2 to the cutpoint 4: 1 + 3 x 1/2.
      {"beyond a curve ended by a censored case: carried on", {{1, false}, {2, true}}, 4, 2.5, 4, -1},
  };
  for (const MeanCase& c : cases) {
    NextCase();
    LoadGroups({c.group});
    settings.mstCutpoint = StoredReal(c.cutpoint);
    const AnalysisResult result = Compute();
    const MeanSurvivalEstimates& means = result.groups.at(0).meanSurvival;
    EXPECT_NEAR(Value(means.cutpoint.mean), c.mean, 1e-6) << c.name;
    EXPECT_EQ(Value(means.cutpoint.limit), c.limit) << c.name;
    if (c.error >= 0) {
      EXPECT_NEAR(Value(means.cutpoint.error), c.error, 1e-6) << c.name;
    }
    // Nothing in the case table is changed to compute a row.
    EXPECT_EQ(Value(table.caseTime[static_cast<int>(c.group.size())]), c.group.back().time) << c.name;
  }
  NextCase();
  LoadGroups({kWorkedExample});
  const MeanSurvivalEstimates means = Compute().groups.at(0).meanSurvival;
  EXPECT_NEAR(Value(means.lastObservation.mean), 3.4, 1e-6);
  EXPECT_EQ(Value(means.lastObservation.limit), 5);
  EXPECT_NEAR(Value(means.lastObservation.error), workedError, 1e-6);
  EXPECT_EQ(Value(means.comparison.limit), 5);  // one group: its own last time
}

TEST_F(AnalysisResultTest, ChosenTimeRowsReadTheCurveOff) {
  LoadGroups({kWorkedExample});
  settings.printAllTimes = false;
  settings.chosenTimeCount = 3;
  settings.chosenTime[1] = 10;  // beyond the last time
  settings.chosenTime[2] = StoredReal(0.5);  // before the first
  settings.chosenTime[3] = 3;   // a tie ending in a censored case
  const std::vector<ChosenTimeRow> rows = Compute().groups.at(0).productLimit.chosenTimeRows;
  const double error3 = 0.4 * std::sqrt(1.0 / 20 + 1.0 / 12 + 1.0 / 6);
  const struct {
    double chosenTime;
    bool beforeFirstTime;
    double time;
    bool censored;
    double survival, error, tolerance;  // 0 where the value is exact
    int failures, casesAfter;
    double id;
  } expected[] = {
      {10, false, 5, false, 0, 0, 0, 4, 0, 15},
      {0.5, true, 0.5, false, 1, 0, 0, 0, 5, 0},  // no case yet: S = 1, all at risk
      {3, false, 3, true, 0.4, error3, kStored, 3, 1, 14},
  };
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const auto& e = expected[i];
    EXPECT_EQ(Value(rows[i].chosenTime), e.chosenTime) << i;
    EXPECT_EQ(rows[i].beforeFirstTime, e.beforeFirstTime) << i;
    EXPECT_EQ(Value(rows[i].time), e.time) << i;
    EXPECT_EQ(rows[i].censored, e.censored) << i;
    EXPECT_NEAR(Value(rows[i].survival), e.survival, e.tolerance) << i;
    EXPECT_NEAR(Value(rows[i].error), e.error, e.tolerance) << i;
    EXPECT_EQ(rows[i].failures, e.failures) << i;
    EXPECT_EQ(rows[i].casesAfter, e.casesAfter) << i;
    EXPECT_EQ(Value(rows[i].id), e.id) << i;
  }
}

TEST_F(AnalysisResultTest, SummaryAndTestsOfTwoGroups) {
  // Group 1: 1, 2+, 3, 5; group 2: 2, 4, 4+, 6 (the tests' worked example).
  LoadGroups({{{1, false}, {2, true}, {3, false}, {5, false}},
              {{2, false}, {4, false}, {4, true}, {6, false}}});
  const AnalysisResult result = Compute();
  EXPECT_EQ(Value(result.largestTime), 6);
  EXPECT_EQ(Value(result.comparisonTime), 5);
  ASSERT_EQ(result.summary.groups.size(), 2u);
  const SummaryRow& first = result.summary.groups[0];
  EXPECT_EQ(first.total, 4);
  EXPECT_EQ(first.uncensored, 3);
  EXPECT_EQ(first.censored, 1);
  EXPECT_EQ(Value(first.personTime), 11);
  EXPECT_NEAR(Value(first.percentUncensored), 75, 1e-9);
  EXPECT_NEAR(Value(first.rate), 3.0 / 11, 1e-9);
  const SummaryRow& total = result.summary.total;
  EXPECT_EQ(total.label, "TOTAL");
  EXPECT_EQ(total.total, 8);
  EXPECT_EQ(total.uncensored, 6);
  EXPECT_EQ(Value(total.personTime), 27);
  EXPECT_NEAR(Value(total.percentCensored), 25, 1e-9);
  EXPECT_NEAR(Value(total.rate), 6.0 / 27, 1e-9);
  // The report prints 0.7242 (P 0.39478) and 0.4211 (P 0.51641).
  ASSERT_TRUE(result.hasTests);
  const TestStatisticResults& tests = result.tests;
  EXPECT_TRUE(tests.LogRank().computed && tests.Wilcoxon().computed);
  EXPECT_FALSE(tests.LogRank().singular || tests.Wilcoxon().singular);
  EXPECT_EQ(tests.LogRank().df, 1);
  EXPECT_NEAR(Value(tests.LogRank().statistic), 0.7242, 5e-5);
  EXPECT_NEAR(Value(tests.LogRank().pValue), 0.39478, 5e-6);
  EXPECT_NEAR(Value(tests.Wilcoxon().statistic), 0.4211, 5e-5);
  EXPECT_NEAR(Value(tests.Wilcoxon().pValue), 0.51641, 5e-6);
}

// A table past what 16 bits count: two equal groups of 20000 failures at
// the times 1 to 20000. Every estimate has a closed form: S after the k-th
// failure is (20000 - k)/20000, so the quantiles fall exactly on the
// failures 5000, 10000 and 15000; each group has half of every risk set,
// so its expected failures are its observed ones and both tests are 0.
TEST_F(AnalysisResultTest, APassLargerThanSixteenBitsCountHasTheClosedFormResults) {
  constexpr int Half = 20000;
  ASSERT_TRUE(ReserveCaseTable(table, false, 2 * Half));
  LoadGroups({Failures(Half), Failures(Half)});
  ASSERT_EQ(table.caseCount, 2 * Half);
  const AnalysisResult result = Compute();
  ASSERT_EQ(result.groups.size(), 2u);
  for (const ::GroupEstimates& group : result.groups) {
    const ProductLimitEstimates& estimates = group.productLimit;
    ASSERT_EQ(estimates.rows.size(), std::size_t(Half));
    for (int k : {1, Half / 4, Half / 2, Half - 1, Half}) {
      const ProductLimitRow& row = estimates.rows[std::size_t(k - 1)];
      EXPECT_EQ(row.failures, k);
      EXPECT_EQ(row.casesAfter, Half - k);
      // The stored product rounds at each of its k factors, by at most half
      // a unit of single precision (2^-24) each.
      EXPECT_NEAR(Value(row.survival), double(Half - k) / Half, k * std::ldexp(1.0, -24)) << k;
    }
    for (int m = 1; m <= QuantileLevels; ++m) {
      ASSERT_TRUE(estimates.quantiles.found[m]) << m;
      EXPECT_EQ(estimates.quantiles.failure[m], m * Half / 4) << m;
      EXPECT_EQ(Value(estimates.quantiles.time[m]), m * Half / 4) << m;
    }
  }
  EXPECT_EQ(result.summary.total.total, 2 * Half);
  EXPECT_EQ(result.summary.total.uncensored, 2 * Half);
  ASSERT_TRUE(result.hasTests);
  for (const TestStatisticResult* test : {&result.tests.LogRank(), &result.tests.Wilcoxon()}) {
    ASSERT_TRUE(test->computed && !test->singular);
    EXPECT_NEAR(Value(test->statistic), 0, 1e-9);
  }
  EXPECT_NEAR(Value(result.tests.kSample[0].expected(1)), Half, 1e-6);
}

}  // namespace
