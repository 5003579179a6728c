/*
 * Builds survival data sets for the plot tests and draws them through the real plotting call.
 * Cases are sorted into the case table and analysed once by Build; Plot then draws the stored
 * result, so a Build call must come first. One test can plot the same result repeatedly with other
 * titles or files.
 */
#include "plot/plot_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/case_table.h"
#include "base/run_settings.h"
#include "plot/canvas.h"
#include "plot/survival_plot.h"
#include "support/golden.h"
#include "support/scripted_console.h"

void PlotTestState::Build(std::vector<PlotCase> plotCases, const std::vector<std::string>& labels) {
  // Orders by group, then time, with uncensored cases ahead of censored ones at a tie: in one
  // group, a death at 6 precedes a case censored at 6.
  std::stable_sort(plotCases.begin(), plotCases.end(), [](const PlotCase& a, const PlotCase& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.time != b.time) return a.time < b.time;
    return !a.censored && b.censored;
  });
  table.groupCount = static_cast<std::int16_t>(labels.size());
  // Table entries count from 1, the vectors from 0. Each case's group must lie in 1 to
  // labels.size(), as only those sizes are reset here.
  for (int g = 1; g <= table.groupCount; ++g) {
    table.groupLabel[g] = labels[g - 1];
    table.groupSize[g] = 0;
  }
  table.caseCount = static_cast<std::int16_t>(plotCases.size());
  for (std::size_t i = 0; i < plotCases.size(); ++i) {
    int position = static_cast<int>(i) + 1;
    table.caseTime[position] = StoredReal(plotCases[i].time);
    table.caseCensored[position] = plotCases[i].censored ? 1 : 0;
    table.caseGroup[position] = StoredReal(plotCases[i].group);
    ++table.groupSize[plotCases[i].group];
  }
  result_ = ComputeAnalysisResult(table, settings);
}

void PlotTestState::Plot() {
  // Takes over settings changed since Build, such as a new title, without repeating the analysis.
  result_.settings = settings;
  PlotSurvivalCurves(result_, files);
}

void PlotTestState::PlotWithOneKey(ScriptedConsole& console) {
  console.device.AddKeys("x");
  Plot();
  // A leftover key means the plot never waited for it.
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

void PlotTestState::BuildLeukemia() {
  Build(LeukemiaCases(), {"6-MP", "PLACEBO"});
  settings.title = "6-MP VERSUS PLACEBO IN ACUTE LEUKEMIA";
  settings.timePeriod = "WEEKS";
}

// Each group drops at times of its own, so that every curve has cells
// that no other curve passes through.
void PlotTestState::BuildFourGroups() {
  std::vector<PlotCase> cases;
  for (int g = 1; g <= 4; ++g) {
    // Group 1 drops at 2, 9 and 16, group 4 at 8, 15 and 22.
    for (int k = 1; k <= 3; ++k) cases.push_back({g, 2.0 * g + 7.0 * (k - 1), false});
    cases.push_back({g, 30, true});
  }
  Build(cases, {"ALPHA", "BETA", "GAMMA", "DELTA"});
  settings.title = "FOUR GROUPS";
  settings.timePeriod = "DAYS";
}

PlotTestState::PlotTestState(bool cells) {
  EXPECT_TRUE(ReserveCaseTable(table));
  if (cells) setenv("VERTAL_GRAPHICS", "cells", 1);
}

PlotTestState::~PlotTestState() {
  // Also clears a value the test itself set, so the next test starts without one.
  unsetenv("VERTAL_GRAPHICS");
}
