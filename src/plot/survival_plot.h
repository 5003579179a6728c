// The survival curves of all groups, drawn after the report.
#pragma once

void PlotSurvivalCurves();
