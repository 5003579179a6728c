#include <gtest/gtest.h>

#include <vector>

#include "estimation/survival_steps.h"

namespace {

struct Case {
  double time;
  bool censored;
};

// Rows as the analysis order gives them, S and SE numbered so that each
// step can be seen to take the last failure of its tie.
std::vector<ProductLimitRow> Rows(const std::vector<Case>& cases) {
  std::vector<ProductLimitRow> rows;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ProductLimitRow row;
    row.time = StoredReal(cases[i].time);
    row.censored = cases[i].censored;
    row.survival = StoredReal(1.0 - 0.01 * static_cast<double>(i + 1));
    row.error = StoredReal(0.001 * static_cast<double>(i + 1));
    rows.push_back(row);
  }
  return rows;
}

struct Expected {
  double time;
  int casesAtOrAfter;
  int events;
  int censored;
  int lastFailure;  // its row, from 1
};

TEST(SurvivalSteps, OneStepADistinctFailureTimeWithTheRiskSetBeforeIt) {
  const struct {
    const char* what;
    std::vector<Case> cases;
    std::vector<Expected> steps;
  } cases[] = {
      {"no failure", {{2, true}, {3, true}}, {}},
      {"one failure", {{5, false}}, {{5, 1, 1, 0, 1}}},
      // A censored case tied with failures is at risk at their time and
      // counted among the censored of the next step.
      {"ties of failures and a censoring",
       {{1, true}, {6, false}, {6, false}, {6, true}, {7, false}, {9, true}, {10, false}},
       {{6, 6, 2, 1, 3}, {7, 3, 1, 1, 5}, {10, 1, 1, 1, 7}}},
      {"censored at the end", {{4, false}, {8, true}, {8, true}}, {{4, 3, 1, 0, 1}}},
      {"all failing at one time", {{3, false}, {3, false}, {3, false}}, {{3, 3, 3, 0, 3}}},
  };
  for (const auto& c : cases) {
    const std::vector<ProductLimitRow> rows = Rows(c.cases);
    const std::vector<SurvivalStep> steps = ComputeSurvivalSteps(rows);
    ASSERT_EQ(steps.size(), c.steps.size()) << c.what;
    for (std::size_t k = 0; k < steps.size(); ++k) {
      const Expected& e = c.steps[k];
      SCOPED_TRACE(std::string(c.what) + ", step " + std::to_string(k + 1));
      EXPECT_EQ(steps[k].time, StoredReal(e.time));
      EXPECT_EQ(steps[k].casesAtOrAfter, e.casesAtOrAfter);
      EXPECT_EQ(steps[k].events, e.events);
      EXPECT_EQ(steps[k].censored, e.censored);
      EXPECT_EQ(steps[k].survival, rows[e.lastFailure - 1].survival);
      EXPECT_EQ(steps[k].error, rows[e.lastFailure - 1].error);
    }
  }
}

// R's survfit(..., conf.type = "log-log") on the example data and on lung
// (tests/data/public/reference_values.txt, 15 digits): S, its SE, limits.
TEST(SurvivalSteps, TheLogLogIntervalIsRsAndUndefinedAtZeroAndOne) {
  const struct {
    double survival, error, low, high;
  } cases[] = {
      {0.857142857142857, 0.0763603548321213, 0.619717955265984, 0.951551747646997},
      {0.690196078431372, 0.10681470777501, 0.431610222486184, 0.849065963349451},
      {0.988888888888889, 0.0110492102890195, 0.923743477867069, 0.998427343805424},
      {0.411046135106688, 0.0625843689164016, 0.288327875014801, 0.529642663898041},
  };
  for (const auto& c : cases) {
    double low = 0, high = 0;
    ASSERT_TRUE(LogLogInterval(c.survival, c.error, low, high)) << c.survival;
    EXPECT_NEAR(low, c.low, 1e-12) << c.survival;  // R's inputs given to 15 digits
    EXPECT_NEAR(high, c.high, 1e-12) << c.survival;
  }
  double low = 0, high = 0;
  EXPECT_FALSE(LogLogInterval(0, 0, low, high));
  EXPECT_FALSE(LogLogInterval(1, 0, low, high));
}

}  // namespace
