// A group's mean survival time block: the heading and the three rows.
#pragma once

#include "console/report_channel.h"
#include "estimation/mean_survival_estimates.h"

// Starts a new page when fewer than twelve lines are left on this one.
void WriteMeanSurvivalRows(ReportPager& pager, const MeanSurvivalEstimates& estimates);
