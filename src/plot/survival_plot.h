// The survival curves of all groups, drawn after the report.
#pragma once

#include "base/real_types.h"
#include "estimation/analysis_result.h"
#include "plot/plot_files.h"

// Draws the groups' curves from their estimates on a time axis to the
// typed maximum, or the largest time when scaling is automatic, rounded by
// TimeAxisMaximum; printed when the report went to the printer, and kept
// in the next of the run's plot `files` when it has one.
void PlotSurvivalCurves(const AnalysisResult& estimates, PlotFileSeries& files);

// The axis the plot draws: the chosen maximum rounded up to a multiple of
// 6; one of 0 or less falls back to the largest time, and that to 6.
StoredReal TimeAxisMaximum(StoredReal chosen, StoredReal largestTime);

// The time axis's maximum for a largest time (or a typed maximum): the
// next whole number at or above it, raised to a multiple of 6.
StoredReal RoundedAxisMaximum(StoredReal maximum);
