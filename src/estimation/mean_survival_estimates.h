// The records of a group's mean survival time block: the area under the
// product-limit curve up to three limits, each with its standard error.
#pragma once

#include <vector>

#include "base/case_table.h"
#include "base/real_types.h"
#include "estimation/product_limit_estimates.h"

struct MeanSurvivalRow {
  WorkReal mean = 0;
  StoredReal limit = 0;  // the limit used (for a curve ended by a failure, its time)
  WorkReal error = 0;
};

struct MeanSurvivalEstimates {
  MeanSurvivalRow lastObservation;
  MeanSurvivalRow cutpoint;
  MeanSurvivalRow comparison;  // to the smallest of all groups' last times
};

// The three rows of the group with the given rows. Each row reserves three
// working columns while it is computed; a failed reservation ends the run
// with the memory message.
// The working arrays are reserved for `capacity` cases (the case table's),
// and for the group's cases should it hold more.
MeanSurvivalEstimates ComputeMeanSurvivalEstimates(const std::vector<ProductLimitRow>& rows,
                                                   StoredReal cutpoint, StoredReal comparison,
                                                   int capacity = MaxCases);
