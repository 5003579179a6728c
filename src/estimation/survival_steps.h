// The steps of a group's product-limit curve, one a distinct failure time,
// as R's survfit and other packages list them: the cases at risk just
// before the time (censored cases tied with it included), the failures at
// it, the cases censored since the step before, S after it with its
// Greenwood standard error, and the pointwise 95% interval by the log-log
// transform (R's conf.type = "log-log", the default of SAS and Stata):
//   v = SE / (S ln S),  interval S^exp(z v) to S^exp(-z v),  z = 1.959964;
// and the Nelson-Aalen cumulative hazard H = sum of d/n over the steps up
// to it, with its standard error sqrt(sum of d/n^2) (R's ctype = 1).
#pragma once

#include <vector>

#include "base/real_types.h"
#include "estimation/product_limit_estimates.h"

struct SurvivalStep {
  StoredReal time = 0;
  int casesAtOrAfter = 0;  // cases whose time is at or after this one: those at risk
  int events = 0;    // failures at this time
  int censored = 0;  // censored cases from the step before (at its time included) up to before this one
  StoredReal survival = 0;  // the product-limit value after the step, as the table prints it
  StoredReal error = 0;     // its Greenwood standard error, as the table prints it
  bool hasInterval = false;  // none where S is 0 (ln S is not defined there)
  double confLow = 0;
  double confHigh = 0;
  double cumulativeHazard = 0;
  double hazardError = 0;
};

// The steps from the group's rows, which are in the analysis order (times
// ascending, the failures of a tie before its censored cases).
std::vector<SurvivalStep> ComputeSurvivalSteps(const std::vector<ProductLimitRow>& rows);

// The log-log interval of one estimate; false where it is not defined.
bool LogLogInterval(double survival, double error, double& low, double& high);
