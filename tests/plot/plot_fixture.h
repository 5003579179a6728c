// A state for the plot built directly: cases of up to six groups with
// their product-limit estimates, as the reports leave them.
#pragma once

#include <string>
#include <vector>

#include "base/real_types.h"
#include "estimation/analysis_result.h"

class Canvas;
class ScriptedConsole;

struct PlotCase {
  int group;
  double time;
  bool censored;
};

// Orders the cases by group, then time, failures ahead of censored cases
// at equal times; fills the case table and the group table, and computes
// the analysis result from them as a pass does. Needs the case table
// reserved.
void BuildPlotState(std::vector<PlotCase> cases, const std::vector<std::string>& labels);

// The result of the last BuildPlotState.
const AnalysisResult& PlotEstimates();

// Plots the built state on the axis the options choose: the typed maximum
// when scaling is manual, else the largest time.
void PlotBuiltState();

// PlotBuiltState with one key for the plot's wait; the key must have been taken.
void PlotWithOneKey(ScriptedConsole& console);

// The example data (examples/leukemia.dat): 6-MP and placebo, weeks.
std::vector<PlotCase> LeukemiaCases();
void BuildLeukemiaState();
// Four groups of four cases (ALPHA, BETA, GAMMA, DELTA), days.
void BuildFourGroupState();

// The set pixels of a window of the canvas as rows of '#' and '.', top
// row first, each row ended.
std::string PixelRows(const Canvas& canvas, int left, int top, int width, int height);

// Keeps the case table reserved and the options of a run to the screen
// for a test's life; graphics go to the transcript's cells.
class PlotTestState {
 public:
  PlotTestState();
  ~PlotTestState();
};
