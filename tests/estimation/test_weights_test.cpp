/*
 * Checks the table of test weights: the weight a row gives to one risk set, the lookup of a row by
 * name, and the lists of tests made from the rows. FindTestWeight leads from a name to a row whose
 * weight function takes a RiskSetPoint and the exponents. TestRequests and ReportTestRequests pair
 * rows with parameters, and their order is checked because callers see it as the order of the
 * tests.
 */
#include "estimation/test_weights.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

double Value(ExprReal v) { return static_cast<double>(ToLongDouble(v)); }

TEST(TestWeights, EachRowWeighsARiskSetByItsDefinition) {
  // 10 at risk, 2 failures, the pooled estimate 0.8 just before the time
  // and S~ 0.75 at it.
  RiskSetPoint point;
  // The numbers at risk and the two estimates differ, so a row that reads the wrong one misses its
  // expected weight. Fleming-Harrington with {2, 0.5} gives 0.8 squared times the root of 1 - 0.8,
  // about 0.286.
  point.atRisk = 10;
  point.failures = 2;
  point.survivalBefore = ExprReal(0.8);
  point.petoSurvival = ExprReal(0.75);
  struct Case {
    std::string name;
    WeightParameters parameters;
    double weight;
  };
  const std::vector<Case> cases = {
      {"log-rank", {}, 1},
      {"gehan-breslow", {}, 10},
      {"tarone-ware", {}, std::sqrt(10.0)},
      {"peto-peto", {}, 0.75},
      {"modified-peto", {}, 0.75 * 10 / 11},
      {"fleming-harrington", {0, 0}, 1},
      {"fleming-harrington", {1, 0}, 0.8},
      {"fleming-harrington", {0, 1}, 0.2},
      {"fleming-harrington", {2, 0.5}, 0.64 * std::sqrt(0.2)},
  };
  for (const Case& c : cases) {
    const TestWeight* row = FindTestWeight(c.name);
    ASSERT_NE(row, nullptr) << c.name;
    // The tolerance grows with the weight, so 10 and 0.2 are held to the same relative accuracy.
    EXPECT_NEAR(Value(row->weight(point, c.parameters)), c.weight, 1e-11 * c.weight) << c.name;
  }
  // Before the first failure the pooled estimate is 1: FH with gamma > 0
  // gives that time no weight.
  point.survivalBefore = 1;
  EXPECT_EQ(Value(FindTestWeight("fleming-harrington")->weight(point, {1, 1})), 0.0);
  // The lookup goes by name only: "wilcoxon" is the JSON key of a row, as the last test shows, and
  // finds nothing here.
  EXPECT_EQ(FindTestWeight("wilcoxon"), nullptr);
}

TEST(TestWeights, RequestsListEveryRowInOrderWithOneFlemingHarringtonAPair) {
  const std::vector<WeightParameters> exponents = {{1, 0}, {0, 1}};
  const std::vector<TestRequest> requests = TestRequests(exponents);
  std::vector<std::string> names;
  for (const TestRequest& r : requests) names.push_back(std::string(r.weight->name));
  EXPECT_EQ(names, (std::vector<std::string>{"log-rank", "gehan-breslow", "tarone-ware", "peto-peto", "modified-peto",
                                             "fleming-harrington", "fleming-harrington"}));
  // Five rows without exponents come first, then one request for each pair, so index 6 holds the
  // second pair, {0, 1}. Without pairs no Fleming-Harrington request is made and five remain.
  EXPECT_EQ(requests[6].parameters.gamma, 1.0);
  EXPECT_EQ(TestRequests({}).size(), 5u);

  // The report's block: the log-rank and the generalized Wilcoxon, in that order.
  const std::vector<TestRequest> report = ReportTestRequests();
  ASSERT_EQ(report.size(), 2u);
  // The trailing blanks belong to the label: they bring both labels to the same width.
  EXPECT_EQ(report[0].weight->reportLabel, "COX-MANTEL (LOG-RANK)             ");
  EXPECT_EQ(report[1].weight->reportLabel, "GENERALIZED WILCOXON (BRESLOW)    ");
  EXPECT_EQ(report[0].weight->jsonKey, "log_rank");
  EXPECT_EQ(report[1].weight->jsonKey, "wilcoxon");
}

}  // namespace
