#include "plot/plot_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/analysis_state.h"
#include "plot/canvas.h"
#include "plot/survival_plot.h"
#include "support/golden.h"
#include "support/scripted_console.h"

namespace {
AnalysisResult builtEstimates;
}

void BuildPlotState(std::vector<PlotCase> cases, const std::vector<std::string>& labels) {
  std::stable_sort(cases.begin(), cases.end(), [](const PlotCase& a, const PlotCase& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.time != b.time) return a.time < b.time;
    return !a.censored && b.censored;
  });
  analysis.groupCount = static_cast<std::int16_t>(labels.size());
  for (int g = 1; g <= analysis.groupCount; ++g) {
    analysis.groupLabel[g] = labels[g - 1];
    analysis.groupSize[g] = 0;
  }
  analysis.caseCount = static_cast<std::int16_t>(cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    int position = static_cast<int>(i) + 1;
    analysis.caseTime[position] = StoredReal(cases[i].time);
    analysis.caseCensored[position] = cases[i].censored ? 1 : 0;
    analysis.caseGroup[position] = StoredReal(cases[i].group);
    ++analysis.groupSize[cases[i].group];
  }
  builtEstimates = ComputeAnalysisResult();
}

const AnalysisResult& PlotEstimates() { return builtEstimates; }

void PlotBuiltState() {
  PlotSurvivalCurves(builtEstimates,
                     analysis.manualTimeAxis ? analysis.axisMaxTime : builtEstimates.largestTime);
}

void PlotWithOneKey(ScriptedConsole& console) {
  console.device.AddKeys("x");
  PlotBuiltState();
  EXPECT_EQ(console.device.KeysLeft(), 0u);
}

std::string PixelRows(const Canvas& canvas, int left, int top, int width, int height) {
  std::string rows;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) rows += canvas.Pixel(x, y) ? '#' : '.';
    rows += '\n';
  }
  return rows;
}

std::vector<PlotCase> LeukemiaCases() {
  std::istringstream data(ReadSourceFile("examples/leukemia.dat"));
  std::vector<PlotCase> cases;
  int patient = 0, relapse = 0, drug = 0;
  double weeks = 0;
  while (data >> patient >> weeks >> relapse >> drug) cases.push_back({drug, weeks, relapse == 0});
  return cases;
}

void BuildLeukemiaState() {
  BuildPlotState(LeukemiaCases(), {"6-MP", "PLACEBO"});
  analysis.title = "6-MP VERSUS PLACEBO IN ACUTE LEUKEMIA";
  analysis.timePeriod = "WEEKS";
}

// Each group drops at times of its own, so that every curve has cells
// that no other curve passes through.
void BuildFourGroupState() {
  std::vector<PlotCase> cases;
  for (int g = 1; g <= 4; ++g) {
    for (int k = 1; k <= 3; ++k) cases.push_back({g, 2.0 * g + 7.0 * (k - 1), false});
    cases.push_back({g, 30, true});
  }
  BuildPlotState(cases, {"ALPHA", "BETA", "GAMMA", "DELTA"});
  analysis.title = "FOUR GROUPS";
  analysis.timePeriod = "DAYS";
}

PlotTestState::PlotTestState() {
  ReserveCaseTable();
  analysis.outputDestination = ReportDestination::Screen;
  analysis.manualTimeAxis = false;
  analysis.axisMaxTime = 0;
  analysis.plotSymbols = true;
  analysis.title.clear();
  analysis.timePeriod.clear();
  setenv("VERTAL_GRAPHICS", "cells", 1);
}

PlotTestState::~PlotTestState() {
  unsetenv("VERTAL_GRAPHICS");
  ReleaseCaseTable();
  analysis.groupCount = 0;
  builtEstimates = AnalysisResult{};
}
