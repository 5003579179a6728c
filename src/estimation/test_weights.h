// The weights of the k-sample tests, one row a test. Every test of the
// family is the same quadratic form in weighted scores; they differ only in
// the weight w given to each failure time of the pooled sample:
//   log-rank 1, gehan-breslow n, tarone-ware sqrt(n), peto-peto S~(t),
//   modified-peto S~(t) n / (n + 1), fleming-harrington S(t-)^rho (1 - S(t-))^gamma,
// n the number at risk, S(t-) the pooled product-limit estimate just before
// the time and S~(t) = prod over t(i) <= t of (1 - d(i) / (n(i) + 1)).
// Adding a test is one row here.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "base/real_types.h"

// What a weight sees at one failure time of the pooled sample.
struct RiskSetPoint {
  ExprReal atRisk = 0;          // n
  ExprReal failures = 0;        // d
  ExprReal survivalBefore = 1;  // the pooled product-limit estimate just before the time
  ExprReal petoSurvival = 1;    // S~ at the time, the failures at it included
};

// The exponents of a Fleming-Harrington row; the other rows ignore them.
struct WeightParameters {
  double rho = 0;
  double gamma = 0;
};

struct TestWeight {
  std::string_view name;         // its name in the JSON and on the command line
  std::string_view reportLabel;  // its line's label in the report's test block; empty: not in the block
  std::string_view jsonKey;      // its own object in the JSON's tests (log_rank, wilcoxon); empty: none
  std::string_view shortLabel;   // its label in the additional statistics
  bool parameterized;            // one test a requested (rho, gamma)
  ExprReal (*weight)(const RiskSetPoint& point, const WeightParameters& parameters);
};

// The rows in the order the results list them: the log-rank first, the
// generalized Wilcoxon (gehan-breslow) second.
std::span<const TestWeight> TestWeights();

// The row of that name, or nullptr.
const TestWeight* FindTestWeight(std::string_view name);

// One test to compute: a row and, for a parameterized row, its exponents.
struct TestRequest {
  const TestWeight* weight = nullptr;
  WeightParameters parameters;
};

// Every row once, a parameterized row once for each pair of `exponents`
// (none: that row is left out).
std::vector<TestRequest> TestRequests(std::span<const WeightParameters> exponents);

// The log-rank and the generalized Wilcoxon alone: the tests the report prints.
std::vector<TestRequest> ReportTestRequests();
