// A state for the plot built directly: cases of up to six groups with
// their product-limit estimates, as the reports leave them.
#pragma once

#include <string>
#include <vector>

#include "base/case_table.h"
#include "base/real_types.h"
#include "base/run_settings.h"
#include "estimation/analysis_result.h"
#include "plot/plot_files.h"

class Canvas;
class ScriptedConsole;

struct PlotCase {
  int group;
  double time;
  bool censored;
};

// Keeps the case table, the run's settings (a report to the screen) and the
// built result for a test's life; graphics go to the transcript's cells
// unless the terminal is to choose them.
class PlotTestState {
 public:
  explicit PlotTestState(bool cells = true);
  ~PlotTestState();

  // Orders the cases by group, then time, failures ahead of censored cases
  // at equal times; fills the case table and the group table, and computes
  // the analysis result from them as a pass does.
  void Build(std::vector<PlotCase> plotCases, const std::vector<std::string>& labels);
  // The example data (examples/leukemia.dat): 6-MP and placebo, weeks.
  void BuildLeukemia();
  // Four groups of four cases (ALPHA, BETA, GAMMA, DELTA), days.
  void BuildFourGroups();

  // The result of the last Build.
  const AnalysisResult& Estimates() const { return result_; }

  // Plots the built result with the settings as they are now: on the typed
  // maximum when scaling is manual, else on the largest time.
  void Plot();
  // Plot with one key for the plot's wait; the key must have been taken.
  void PlotWithOneKey(ScriptedConsole& console);

  RunSettings settings;
  PlotFileSeries files;  // none unless a test names one
  CaseTable table;

 private:
  AnalysisResult result_;
};

std::vector<PlotCase> LeukemiaCases();

// The set pixels of a window of the canvas as rows of '#' and '.', top
// row first, each row ended.
std::string PixelRows(const Canvas& canvas, int left, int top, int width, int height);
