// The survival curves of all groups, drawn after the report.
#pragma once

#include "run/real_types.h"

void PlotSurvivalCurves();

// The time axis's maximum for a largest time (or a typed maximum): the
// next whole number at or above it, raised to a multiple of 6.
StoredReal RoundedAxisMaximum(StoredReal maximum);
