/*
 * Condenses a group's case rows into one step per distinct failure time. One pass takes the rows a
 * tie at a time and carries the censored count and two hazard sums from step to step. The rows
 * must come sorted by time, since only neighbours are compared.
 */
#include "estimation/survival_steps.h"

#include <cmath>
#include <cstddef>

bool LogLogInterval(double survival, double error, double& low, double& high) {
  // 0.975 quantile of the standard normal distribution.
  constexpr double z = 1.959963984540054;
  // Written as a negation so that a NaN is refused too; low and high then stay as they were.
  if (!(survival > 0 && survival < 1)) return false;
  const double v = error / (survival * std::log(survival));
  // ln S is negative, so v is too, and the exponent above 1 gives the lower limit: S = 0.5 with
  // error 0.1 gives about 0.295 to 0.675.
  low = std::pow(survival, std::exp(-z * v));
  high = std::pow(survival, std::exp(z * v));
  return true;
}

std::vector<SurvivalStep> ComputeSurvivalSteps(const std::vector<ProductLimitRow>& rows) {
  std::vector<SurvivalStep> steps;
  const std::size_t n = rows.size();
  int censoredSinceStep = 0;
  double hazard = 0;
  double hazardVariance = 0;
  for (std::size_t first = 0; first < n;) {
    // The rows of one time, from `first` to before `end`.
    const StoredReal time = rows[first].time;
    std::size_t end = first;
    std::size_t lastFailure = n;
    int failures = 0;
    int censored = 0;
    for (; end < n && rows[end].time == time; ++end) {
      if (rows[end].censored) {
        ++censored;
      } else {
        ++failures;
        lastFailure = end;
      }
    }
    if (failures > 0) {
      SurvivalStep step;
      step.time = time;
      step.casesAtOrAfter = static_cast<int>(n - first);
      step.events = failures;
      step.censored = censoredSinceStep;
      // Only the last tied failure's row carries the factors of the whole tie.
      step.survival = rows[lastFailure].survival;
      step.error = rows[lastFailure].error;
      step.hasInterval = LogLogInterval(static_cast<double>(ToLongDouble(step.survival)),
                                        static_cast<double>(ToLongDouble(step.error)), step.confLow, step.confHigh);
      const double share = static_cast<double>(failures) / step.casesAtOrAfter;
      hazard += share;
      // 2 failures among 10 cases add 0.2 to the hazard and 0.02 to its variance.
      hazardVariance += share / step.casesAtOrAfter;
      step.cumulativeHazard = hazard;
      step.hazardError = std::sqrt(hazardVariance);
      steps.push_back(step);
      censoredSinceStep = 0;
    }
    // Censored cases tied with the failures were at risk at this step and leave after it.
    censoredSinceStep += censored;
    first = end;
  }
  return steps;
}
