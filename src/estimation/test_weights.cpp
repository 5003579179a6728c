/*
 * Holds the weight functions of the k-sample tests in one static table and turns its rows into
 * lists of tests to compute. Requests point into that table, so they stay valid for the whole run.
 * They keep the row order, on which reading the log-rank and the Wilcoxon by index depends.
 */
#include "estimation/test_weights.h"

#include <cmath>

namespace {

ExprReal Unit(const RiskSetPoint&, const WeightParameters&) { return 1; }
ExprReal AtRisk(const RiskSetPoint& p, const WeightParameters&) { return p.atRisk; }
ExprReal RootAtRisk(const RiskSetPoint& p, const WeightParameters&) { return Sqrt(p.atRisk); }
ExprReal Peto(const RiskSetPoint& p, const WeightParameters&) { return p.petoSurvival; }
// With a survival of 0.8 and 4 at risk the weight is 3.2 / 5 = 0.64.
ExprReal ModifiedPeto(const RiskSetPoint& p, const WeightParameters&) {
  return ExprReal(ExprReal(p.petoSurvival * p.atRisk) / ExprReal(p.atRisk + ExprReal(1)));
}

// pow(0, 0) is 1, so FH(0, gamma) and FH(rho, 0) reduce to their other factor.
ExprReal FlemingHarrington(const RiskSetPoint& p, const WeightParameters& e) {
  // At the first failure time s is 1, so a positive gamma gives weight 0 there: no score, variance
  // or group link comes from it.
  const long double s = ToLongDouble(p.survivalBefore);
  return ExprReal(std::pow(s, static_cast<long double>(e.rho)) *
                  std::pow(1.0L - s, static_cast<long double>(e.gamma)));
}

constexpr TestWeight kWeights[] = {
    {"log-rank", "COX-MANTEL (LOG-RANK)             ", "log_rank", "LOG-RANK", false, Unit},
    {"gehan-breslow", "GENERALIZED WILCOXON (BRESLOW)    ", "wilcoxon", "GEHAN-BRESLOW", false, AtRisk},
    {"tarone-ware", "", "", "TARONE-WARE", false, RootAtRisk},
    {"peto-peto", "", "", "PETO-PETO", false, Peto},
    {"modified-peto", "", "", "MODIFIED PETO", false, ModifiedPeto},
    {"fleming-harrington", "", "", "FH", true, FlemingHarrington},
};

}  // namespace

std::span<const TestWeight> TestWeights() { return kWeights; }

const TestWeight* FindTestWeight(std::string_view name) {
  for (const TestWeight& row : kWeights) {
    // The match is exact, case included: "LOG-RANK" finds no row.
    if (row.name == name) return &row;
  }
  return nullptr;
}

std::vector<TestRequest> TestRequests(std::span<const WeightParameters> exponents) {
  std::vector<TestRequest> requests;
  for (const TestWeight& row : kWeights) {
    if (!row.parameterized) {
      requests.push_back({&row, {}});
      continue;
    }
    // Two exponent pairs make seven requests in all.
    for (const WeightParameters& e : exponents) requests.push_back({&row, e});
  }
  return requests;
}

std::vector<TestRequest> ReportTestRequests() {
  std::vector<TestRequest> requests;
  for (const TestWeight& row : kWeights) {
    // A non-empty report label alone selects the row.
    if (!row.reportLabel.empty()) requests.push_back({&row, {}});
  }
  return requests;
}
