#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "estimation/further_statistics.h"
#include "estimation/test_comparisons.h"
#include "estimation/test_statistic_results.h"

namespace {

double Value(WorkReal v) { return static_cast<double>(ToLongDouble(v)); }

// Groups of (time, censored) in time order, laid out as the case table is.
struct Cases {
  std::vector<StoredReal> time;
  std::vector<std::uint8_t> censored;
  TestCaseView view;

  explicit Cases(const std::vector<std::vector<std::pair<double, int>>>& groups) {
    view.groups = static_cast<int>(groups.size());
    for (std::size_t g = 0; g < groups.size(); ++g) {
      view.first[g + 1] = static_cast<int>(time.size()) + 1;
      for (const auto& [t, c] : groups[g]) {
        time.push_back(StoredReal(t));
        censored.push_back(static_cast<std::uint8_t>(c));
      }
      view.last[g + 1] = static_cast<int>(time.size());
    }
    view.time = time.data();
    view.censored = censored.data();
    view.count = static_cast<int>(time.size());
  }
};

// The worked example: 1, 2+, 3, 5 | 2, 4, 4+, 6 | 1, 1, 2, 7+.
const std::vector<std::pair<double, int>> Group1 = {{1, 0}, {2, 1}, {3, 0}, {5, 0}};
const std::vector<std::pair<double, int>> Group2 = {{2, 0}, {4, 0}, {4, 1}, {6, 0}};
const std::vector<std::pair<double, int>> Group3 = {{1, 0}, {1, 0}, {2, 0}, {7, 1}};

TEST(KSampleFamily, EveryWeightOfTheWorkedExampleAgreesWithItsDefinition) {
  // Reference: the definitions evaluated in R 4.2 (the family() function of
  // tests/data/public/export_statistics.R, checked there against survdiff
  // for rho 0 and 1): the statistic, U(1), V(1,1), and for three groups
  // the trend on the scores 1, 2, 3 with its z.
  struct Case {
    int groups;
    std::string name;
    WeightParameters parameters;
    double statistic, score, variance, trend, z;
  };
  const Case cases[] = {
      {2, "log-rank", {0, 0}, 0.72418294965, 0.921428571429, 1.17239795918, 0, 0},
      {2, "gehan-breslow", {0, 0}, 0.421052631579, 4, 38, 0, 0},
      {2, "tarone-ware", {0, 0}, 0.542721224583, 1.82906771103, 6.16428571429, 0, 0},
      {2, "peto-peto", {0, 0}, 0.560144665461, 0.543209876543, 0.526787075141, 0, 0},
      {2, "modified-peto", {0, 0}, 0.500482222237, 0.438991769547, 0.385056182154, 0, 0},
      {2, "fleming-harrington", {1, 0}, 0.611764705882, 0.65, 0.690625, 0, 0},
      {2, "fleming-harrington", {0, 1}, 0.591985241365, 0.271428571429, 0.124451530612, 0, 0},
      {2, "fleming-harrington", {1, 1}, 0.446567033517, 0.129375, 0.03748125, 0, 0},
      {3, "log-rank", {0, 0}, 0.353336140261, 0.466666666667, 1.53878787879, 0.00282130857421, -0.0531159916994},
      {3, "gehan-breslow", {0, 0}, 1.72950299676, -1, 124.045454545, 0.565434041437, 0.751953483559},
      {3, "tarone-ware", {0, 0}, 1.00197017552, 0.340480104735, 12.8454545455, 0.197731377341, 0.444669964514},
      {3, "peto-peto", {0, 0}, 1.2739789041, 0.0732600732601, 0.586919795711, 0.254388343444, 0.504369253072},
      {3, "modified-peto", {0, 0}, 1.48961120662, 0.0237571951858, 0.47477773927, 0.362307546992, 0.601919884197},
      {3, "fleming-harrington", {1, 0}, 1.42183875206, 0.0509259259259, 0.911238153136, 0.326980095452, 0.57182173398},
      {3, "fleming-harrington", {0, 1}, 1.65332031982, 0.415740740741, 0.188129286694, 1.65330688458, -1.28580981664},
      {3, "fleming-harrington", {1, 1}, 0.710673147097, 0.145511831276, 0.0493354664929, 0.708088784776,
       -0.841480115496},
  };
  // The stored variance factors of vertal87 are singles.
  const double tolerance = RealBits == 87 ? 2e-6 : 1e-9;
  for (const Case& c : cases) {
    const Cases data = c.groups == 2 ? Cases({Group1, Group2}) : Cases({Group1, Group2, Group3});
    const TestRequest requests[] = {{FindTestWeight("log-rank"), {}}, {FindTestWeight(c.name), c.parameters}};
    const TestStatisticResults results = ComputeKSampleTests(data.view, requests);
    const KSampleTest& test = results.kSample[1];
    const std::string what = c.name + " " + std::to_string(c.groups);
    ASSERT_TRUE(test.test.computed && !test.test.singular) << what;
    EXPECT_NEAR(Value(test.test.statistic), c.statistic, tolerance * c.statistic) << what;
    EXPECT_EQ(test.test.df, c.groups - 1) << what;
    EXPECT_NEAR(Value(test.score(1)), c.score, tolerance * std::fabs(c.score)) << what;
    EXPECT_NEAR(Value(test.variance(1, 1)), c.variance, tolerance * c.variance) << what;
    // The scores sum to 0 over all groups, and each row of V does.
    double sum = 0;
    double row = 0;
    for (int s = 1; s <= c.groups; ++s) {
      sum += Value(test.score(s));
      row += Value(test.variance(1, s));
    }
    EXPECT_NEAR(sum, 0, 1e-6) << what;
    EXPECT_NEAR(row, 0, 1e-6) << what;
    const TrendTest trend = ComputeTrend(test, std::vector<double>{1, 2, 3});
    EXPECT_EQ(trend.computed, c.groups == 3) << what;
    // A score list of another length than the groups gives no trend.
    EXPECT_FALSE(ComputeTrend(test, std::vector<double>{1, 2, 3, 4}).computed) << what;
    if (trend.computed) {
      EXPECT_NEAR(Value(trend.test.statistic), c.trend, tolerance * 10 * c.trend) << what;
      EXPECT_NEAR(trend.z, c.z, tolerance * 10 * std::fabs(c.z)) << what;
    }
  }
}

TEST(KSampleFamily, ObservedAndExpectedAreTheLogRanksForEveryWeight) {
  // R survdiff on the three groups: obs 3 3 3, exp 2.533333 3.822222 2.644444.
  const Cases data({Group1, Group2, Group3});
  const std::vector<TestRequest> requests = TestRequests(std::vector<WeightParameters>{{0, 1}});
  const TestStatisticResults results = ComputeKSampleTests(data.view, requests);
  ASSERT_EQ(results.kSample.size(), 6u);
  for (const KSampleTest& test : results.kSample) {
    for (int s = 1; s <= 3; ++s) EXPECT_EQ(Value(test.observed(s)), 3.0) << test.request.weight->name;
    EXPECT_NEAR(Value(test.expected(1)), 2.53333333333, 1e-9) << test.request.weight->name;
    EXPECT_NEAR(Value(test.expected(2)), 3.82222222222, 1e-9) << test.request.weight->name;
    EXPECT_NEAR(Value(test.expected(3)), 2.64444444444, 1e-9) << test.request.weight->name;
  }
}

TEST(KSampleFamily, AfterASingularLogRankTheOtherTestsAreNotReached) {
  // All censored: no failure time, every matrix zero.
  const Cases data({{{3, 1}, {5, 1}}, {{4, 1}}});
  const std::vector<TestRequest> requests = TestRequests(std::vector<WeightParameters>{{1, 0}});
  const TestStatisticResults results = ComputeKSampleTests(data.view, requests);
  EXPECT_TRUE(results.LogRank().singular);
  for (std::size_t r = 1; r < results.kSample.size(); ++r) EXPECT_FALSE(results.kSample[r].test.computed) << r;
  // The parts of a stratified test are all computed, singular or not.
  const TestStatisticResults parts = ComputeKSampleTests(data.view, requests, true);
  for (const KSampleTest& test : parts.kSample) EXPECT_TRUE(test.test.computed && test.test.singular);
}

TEST(KSampleFamily, AStratumOfOneGroupAddsNothingAndTheSumIsTheOtherStratumsTest) {
  // Stratum 2 holds cases of group 1 only: its scores and matrix are 0, so
  // the stratified test is the test of stratum 1 alone.
  const Cases stratum1({Group1, Group2});
  const Cases stratum2({{{1, 0}, {8, 0}}, {}});
  const TestCaseView views[] = {stratum1.view, stratum2.view};
  const std::vector<TestRequest> requests = TestRequests(std::vector<WeightParameters>{{1, 1}});
  const std::vector<KSampleTest> summed = ComputeStratifiedTests(views, requests);
  const TestStatisticResults alone = ComputeKSampleTests(stratum1.view, requests);
  ASSERT_EQ(summed.size(), alone.kSample.size());
  for (std::size_t r = 0; r < summed.size(); ++r) {
    EXPECT_NEAR(Value(summed[r].test.statistic), Value(alone.kSample[r].test.statistic), 1e-12) << r;
    EXPECT_EQ(Value(summed[r].observed(1)), Value(alone.kSample[r].observed(1)) + 2) << r;
  }
  // Both strata of one group each: no stratum joins the groups, so singular.
  const Cases only1({{{1, 0}, {2, 0}}, {}});
  const Cases only2({{}, {{1, 0}, {3, 0}}});
  const TestCaseView apart[] = {only1.view, only2.view};
  for (const KSampleTest& test : ComputeStratifiedTests(apart, requests)) EXPECT_TRUE(test.test.singular);
}

TEST(PairwiseTests, EachPairAloneWithItsAdjustedPValues) {
  // The pair 1-2 alone is the two-group worked example: 0.7242 (R survdiff).
  const Cases data({Group1, Group2, Group3});
  const std::vector<PairwiseTest> pairs = ComputePairwiseTests(data.view, {FindTestWeight("log-rank"), {}});
  ASSERT_EQ(pairs.size(), 3u);
  EXPECT_EQ(pairs[0].first, 1);
  EXPECT_EQ(pairs[0].second, 2);
  EXPECT_EQ(pairs[2].first, 2);
  EXPECT_EQ(pairs[2].second, 3);
  EXPECT_NEAR(Value(pairs[0].test.statistic), 0.72418294965, 2e-6);
  for (const PairwiseTest& pair : pairs) {
    EXPECT_TRUE(pair.adjusted);
    EXPECT_EQ(pair.test.df, 1);
    EXPECT_GE(pair.holm, pair.test.exactPValue);
    EXPECT_LE(pair.holm, pair.bonferroni);
    EXPECT_NEAR(pair.bonferroni, std::min(1.0, 3 * pair.test.exactPValue), 1e-15);
  }
  EXPECT_TRUE(ComputePairwiseTests(Cases({Group1, Group2}).view, {FindTestWeight("log-rank"), {}}).empty());
}

TEST(PairwiseTests, AdjustmentsAreThoseOfRsPAdjust) {
  // p.adjust(c(0.01, NA, 0.04, 0.03, 0.04), method) in R 4.2: a missing
  // value is left out of the count; ties keep their order.
  const double none = std::nan("");
  const std::vector<double> p = {0.01, none, 0.04, 0.03, 0.04};
  struct Case {
    std::vector<double> (*adjust)(std::span<const double>);
    std::vector<double> want;
  };
  const Case cases[] = {
      {HolmAdjusted, {0.04, none, 0.09, 0.09, 0.09}},
      {BenjaminiHochbergAdjusted, {0.04, none, 0.04, 0.04, 0.04}},
      {BonferroniAdjusted, {0.04, none, 0.16, 0.12, 0.16}},
  };
  for (const Case& c : cases) {
    const std::vector<double> got = c.adjust(p);
    ASSERT_EQ(got.size(), p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
      if (std::isnan(c.want[i])) {
        EXPECT_TRUE(std::isnan(got[i])) << i;
      } else {
        EXPECT_NEAR(got[i], c.want[i], 1e-15) << i;
      }
    }
  }
}

TEST(QuantileLimits, LimitsFromTheBandAndNoneWhereItDoesNotGetThere) {
  // Three steps of a curve; S = 0 at the last has no band and is passed over.
  std::vector<SurvivalStep> steps(3);
  const double band[3][3] = {{0.8, 0.6, 0.9}, {0.5, 0.3, 0.7}, {0.0, 0.0, 0.0}};
  for (int k = 0; k < 3; ++k) {
    steps[k].time = StoredReal(k + 1);
    steps[k].survival = StoredReal(band[k][0]);
    steps[k].confLow = band[k][1];
    steps[k].confHigh = band[k][2];
    steps[k].hasInterval = k < 2;
  }
  const QuantileLimits limits = ComputeQuantileLimits(steps);
  // Level 0.75 (m = 1): the lower end is below it at time 1, the upper at time 2.
  EXPECT_TRUE(limits.lowFound[1] && limits.highFound[1]);
  EXPECT_EQ(limits.low[1], StoredReal(1));
  EXPECT_EQ(limits.high[1], StoredReal(2));
  // Level 0.5: the lower end at 2; the upper end never gets to 0.5.
  EXPECT_TRUE(limits.lowFound[2]);
  EXPECT_EQ(limits.low[2], StoredReal(2));
  EXPECT_FALSE(limits.highFound[2]);
  // Level 0.25: neither.
  EXPECT_FALSE(limits.lowFound[3] || limits.highFound[3]);
}

}  // namespace
