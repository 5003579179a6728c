#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base/program_end.h"
#include "base/storage.h"
#include "console/console.h"
#include "plot/canvas.h"
#include "plot/cell_rendering.h"
#include "plot/graphics_device.h"
#include "plot/graphics_screen.h"
#include "plot/image_files.h"
#include "plot/plot_fixture.h"
#include "plot/survival_plot.h"
#include "support/golden.h"
#include "support/scripted_console.h"

namespace {

// The time ticks: x = Trunc(64 + k x 520/6) with 520/6 a stored real,
// which lies below 86 2/3 as a single and above it as a 48-bit real.
const std::vector<int> kTimeTicks = RealBits == 87 ? std::vector<int>{64, 150, 237, 323, 410, 497, 583}
                                                   : std::vector<int>{64, 150, 237, 324, 410, 497, 584};

// The set pixels of a window of the plot's canvas.
std::string Window(int left, int top, int width, int height) {
  return PixelRows(PlotCanvas(), left, top, width, height);
}

int SetPixelsIn(int left, int top, int right, int bottom) {
  int count = 0;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) count += PlotCanvas().Pixel(x, y) ? 1 : 0;
  }
  return count;
}

const PlacedText* TextAt(int left, int top) {
  for (const PlacedText& placed : PlotCanvas().Texts()) {
    if (placed.left == left && placed.top == top) return &placed;
  }
  return nullptr;
}

std::string TextAtOrNone(int left, int top) {
  const PlacedText* placed = TextAt(left, top);
  return placed ? placed->text : "(none)";
}

// The estimator's levels of the one group built, in case order: the
// pictures below are drawn at these exact binary levels.
void ExpectLevels(const PlotTestState& state, const std::vector<double>& levels) {
  const std::vector<ProductLimitRow>& rows = state.Estimates().groups.at(0).productLimit.rows;
  ASSERT_EQ(rows.size(), levels.size());
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i].survival, StoredReal(levels[i])) << i;
}

class SurvivalPlot : public ::testing::Test {
 protected:
  PlotTestState state;
  ScriptedConsole console;
};

TEST_F(SurvivalPlot, FrameRunsFrom64By12To600By172) {
  state.BuildLeukemia();
  state.PlotWithOneKey(console);
  for (auto [x, y] : {std::pair{64, 12}, {600, 12}, {64, 172}, {600, 172}, {332, 12}, {332, 172}, {600, 90}}) {
    EXPECT_TRUE(PlotCanvas().Pixel(x, y)) << x << "," << y;
  }
  EXPECT_EQ(SetPixelsIn(601, 0, 639, 199), 0);  // nothing right of the frame
  EXPECT_EQ(SetPixelsIn(65, 11, 600, 11), 0);   // nor above its top line
  EXPECT_FALSE(PlotCanvas().Pixel(600, 173));
}

TEST_F(SurvivalPlot, SurvivalTicksEveryTenPerCentWithLabelsAtTheEvenOnes) {
  state.BuildLeukemia();
  state.PlotWithOneKey(console);
  for (int k = 0; k <= 10; ++k) {
    int y = 172 - 16 * k;
    EXPECT_EQ(Window(58, y, 6, 1), "..####\n") << k;  // 60 to 63, then the frame at 64
    EXPECT_EQ(SetPixelsIn(56, y + 1, 63, y + 1), 0) << k;
    // IntText (10k, 3), a 24-pixel box centred on (40, y).
    std::string expected = k % 2 == 0 ? std::string(k == 0 ? "  0" : k == 10 ? "100" : " " + std::to_string(10 * k))
                                      : "(none)";
    EXPECT_EQ(TextAtOrNone(29, y - 3), expected) << k;
  }
}

TEST_F(SurvivalPlot, VerticalCaptionAndTitleAreCentredOnTheirPoints) {
  state.BuildLeukemia();
  state.PlotWithOneKey(console);
  const PlacedText* caption = TextAt(0, 17);  // 21 characters centred on (3, 100)
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ(caption->text, "% CUMULATIVE SURVIVAL");
  EXPECT_EQ(caption->direction, TextDirection::Vertical);
  const int titleLength = static_cast<int>(state.settings.title.size());
  EXPECT_EQ(TextAtOrNone(320 - (8 * titleLength - 1) / 2, 1), state.settings.title);
  EXPECT_EQ(TextAtOrNone(430, 192), "TIME (WEEKS)");
}

TEST_F(SurvivalPlot, TimeTicksAndLabelsDivideTheAxisInSix) {
  state.BuildLeukemia();  // largest time 35: an axis to 36
  state.settings.plotSymbols = false;  // no symbol on the bottom line
  state.PlotWithOneKey(console);
  const char* labels[] = {"0", "6", "12", "18", "24", "30", "36"};
  for (int k = 0; k <= 6; ++k) {
    int x = kTimeTicks[k];
    for (int y = 172; y <= 174; ++y) EXPECT_TRUE(PlotCanvas().Pixel(x, y)) << x << "," << y;
    EXPECT_FALSE(PlotCanvas().Pixel(x, 175));
    EXPECT_FALSE(PlotCanvas().Pixel(x - 1, 174));
    EXPECT_FALSE(PlotCanvas().Pixel(x + 1, 174));
    const int width = 8 * static_cast<int>(std::string(labels[k]).size());
    EXPECT_EQ(TextAtOrNone(x - (width - 1) / 2, 177), labels[k]) << k;
  }
  EXPECT_EQ(SetPixelsIn(65, 173, 599, 174), 7 * 2 - 2);  // only the ticks below the frame (not 64)
}

TEST(TimeAxisRule, NextWholeNumberRaisedToAMultipleOfSix) {
  struct Case { double maximum, axis; };
  const Case cases[] = {{17.3, 18}, {25, 30}, {6, 6},   {0.5, 6},  {100, 102}, {35, 36},
                        {36, 36},   {1, 6},   {12.01, 18}, {0, 0}, {-4, 0},    {5.99, 6}};
  for (const Case& c : cases) {
    EXPECT_EQ(RoundedAxisMaximum(StoredReal(c.maximum)), StoredReal(c.axis)) << c.maximum;
  }
}

TEST(TimeAxisRule, EndsBeyondThePrecisionOfWholeNumbers) {
  // 2^25 + 2: a single cannot step by one there; the rule must still end.
  const StoredReal huge = StoredReal(33554434.0);
  StoredReal axis = RoundedAxisMaximum(huge);
  EXPECT_GE(axis, huge);
  EXPECT_EQ(FracPart(ExprReal(axis) / ExprReal(6)), ExprReal(0));
}

TEST_F(SurvivalPlot, TimeLabelsOfAnAxisTo18And102) {
  struct Case { double largest; std::vector<std::string> labels; };
  const Case cases[] = {{17.3, {"0", "3", "6", "9", "12", "15", "18"}},
                        {100, {"0", "17", "34", "51", "68", "85", "102"}}};
  for (const Case& c : cases) {
    state.Build({{1, 2, false}, {1, c.largest, true}}, {"A"});
    state.PlotWithOneKey(console);
    for (int k = 0; k <= 6; ++k) {
      const int width = 8 * static_cast<int>(c.labels[k].size());
      EXPECT_EQ(TextAtOrNone(kTimeTicks[k] - (width - 1) / 2, 177), c.labels[k]) << c.largest << " " << k;
    }
    EXPECT_EQ(state.Estimates().largestTime, StoredReal(c.largest));
    EXPECT_EQ(TimeAxisMaximum(StoredReal(c.largest), StoredReal(c.largest)),
              StoredReal(c.labels[6] == "18" ? 18 : 102));
  }
}

TEST_F(SurvivalPlot, ManualAndFallbackAxisMaxima) {
  struct Case { bool manual; double typed; double largest; double axis; };
  const Case cases[] = {
      {true, 25, 35, 30},   // the typed maximum
      {true, 0, 35, 36},    // 0 or less: the automatic axis
      {true, -4, 35, 36},
      {false, 99, 35, 36},  // automatic: the typed value is not used
      {false, 0, 0, 6},     // every time 0: an axis to 6
  };
  for (const Case& c : cases) {
    state.Build({{1, c.largest, false}}, {"A"});
    state.settings.manualTimeAxis = c.manual;
    state.settings.axisMaxTime = StoredReal(c.typed);
    state.PlotWithOneKey(console);
    const StoredReal chosen = c.manual ? StoredReal(c.typed) : StoredReal(c.largest);
    EXPECT_EQ(TimeAxisMaximum(chosen, state.Estimates().largestTime), StoredReal(c.axis))
        << c.typed << " " << c.largest;
    EXPECT_EQ(TextAtOrNone(kTimeTicks[6] - (8 * static_cast<int>(std::to_string(static_cast<int>(c.axis)).size()) - 1) / 2, 177),
              std::to_string(static_cast<int>(c.axis)));
  }
}

TEST_F(SurvivalPlot, StepsStartAtTheTopLeftAndTiedCasesDropAtOneTime) {
  // Times 1, 1, 2 and 2 censored, survival set to exact binary levels.
  state.Build({{1, 1, false}, {1, 1, false}, {1, 2, false}, {1, 2, true}}, {"A"});
  ExpectLevels(state, {0.75, 0.5, 0.25, 0.25});
  state.settings.plotSymbols = false;
  state.PlotWithOneKey(console);
  // Axis to 6: time 1 at x 150, time 2 at x 237; levels 0.5 at y 92, 0.25 at y 132.
  for (int y = 12; y <= 92; ++y) EXPECT_TRUE(PlotCanvas().Pixel(150, y)) << y;
  for (int x = 150; x <= 237; ++x) EXPECT_TRUE(PlotCanvas().Pixel(x, 92)) << x;
  for (int y = 92; y <= 132; ++y) EXPECT_TRUE(PlotCanvas().Pixel(237, y)) << y;
  EXPECT_EQ(SetPixelsIn(65, 13, 149, 171), 0);   // along the top only, to time 1
  EXPECT_EQ(SetPixelsIn(151, 13, 236, 91), 0);   // no stretch at 0.75: both drops at time 1
  EXPECT_EQ(SetPixelsIn(238, 13, 599, 171), 0);  // the curve ends at its last case
}

TEST_F(SurvivalPlot, CurveIsHeldAtTheRightEdgeAndCasesBeyondItGetNoSymbol) {
  // An axis to 6: 6.1 falls at x 592, inside; 6.2 at x 601, beyond the frame.
  state.Build({{1, 1, false}, {1, 6.1, false}, {1, 6.2, false}, {1, 12, true}}, {"A"});
  ExpectLevels(state, {0.75, 0.5, 0.25, 0.25});
  state.settings.manualTimeAxis = true;
  state.settings.axisMaxTime = 6;
  state.PlotWithOneKey(console);
  for (int x = 592; x <= 600; ++x) EXPECT_TRUE(PlotCanvas().Pixel(x, 92)) << x;   // to the edge at 0.5
  for (int y = 92; y <= 132; ++y) EXPECT_TRUE(PlotCanvas().Pixel(600, y)) << y;   // down the edge
  EXPECT_EQ(Window(588, 90, 9, 5),  // the square of the case at 6.1 about the curve's corner
            "..#####..\n"
            "..#.#.#..\n"
            "..#.#####\n"
            "..#...#..\n"
            "..#####..\n");
  EXPECT_EQ(SetPixelsIn(601, 0, 639, 199), 0);  // no stroke of a square at 601
}

TEST_F(SurvivalPlot, EachGroupsSymbolAndLegendEntry) {
  std::vector<PlotCase> cases;
  std::vector<std::string> labels;
  for (int g = 1; g <= 6; ++g) {
    cases.push_back({g, 2.0 * g, false});
    cases.push_back({g, 30, true});
    labels.push_back("GROUP " + std::to_string(g));
  }
  state.Build(cases, labels);
  state.PlotWithOneKey(console);
  const char* symbols[6] = {
      "..#####..\n..#...#..\n..#...#..\n..#...#..\n..#####..\n",  // square
      "...###...\n..#...#..\n..#...#..\n..#...#..\n...###...\n",  // circle
      "..#.#.#..\n...###...\n..#####..\n...###...\n..#.#.#..\n",  // star
      "#########\n.#.....#.\n..#...#..\n...#.#...\n....#....\n",  // triangle, point down
      "....#....\n...#.#...\n..#...#..\n.#.....#.\n#########\n",  // triangle, point up
      "...###...\n..#...#..\n##.....##\n..#...#..\n...###...\n",  // diamond
  };
  for (int g = 1; g <= 6; ++g) {
    const int x = 80 + 88 * (g - 1);
    EXPECT_EQ(Window(x - 4, 187, 9, 5), symbols[g - 1]) << "group " << g;
    EXPECT_EQ(TextAtOrNone(96 + 88 * (g - 1), 185), labels[g - 1]);
  }
}

TEST_F(SurvivalPlot, OneGroupHasOnlyTheSquareAndItsLabelInTheLegend) {
  state.Build({{1, 3, false}, {1, 8, true}}, {"ONLY"});
  state.PlotWithOneKey(console);
  EXPECT_EQ(TextAtOrNone(96, 185), "ONLY");
  EXPECT_EQ(Window(76, 187, 9, 5), "..#####..\n..#...#..\n..#...#..\n..#...#..\n..#####..\n");
  EXPECT_EQ(SetPixelsIn(140, 185, 639, 191), 0);
}

// The line runs from before the symbol's place to just before the label,
// long enough for the cells to show a whole line pattern on it.
TEST_F(SurvivalPlot, WithoutSymbolsTheLegendShowsAShortLineOfEachCurve) {
  state.BuildLeukemia();
  state.settings.plotSymbols = false;
  state.PlotWithOneKey(console);
  EXPECT_EQ(TextAtOrNone(96, 185), "6-MP");
  EXPECT_EQ(TextAtOrNone(184, 185), "PLACEBO");
  for (int x : {80, 168}) {
    EXPECT_EQ(Window(x - 8, 187, 23, 5),
              ".......................\n"
              ".......................\n"
              "..###################..\n"
              ".......................\n"
              ".......................\n")
        << x;
    EXPECT_NE(PlotCanvas().PixelColour(x, 189), PlotCanvas().PixelColour(64, 172)) << x;  // in its curve's colour
  }
  EXPECT_TRUE(PlotCanvas().Symbols().empty());
  // A curve's corner without the square about it.
  EXPECT_FALSE(PlotCanvas().Pixel(150 - 2, 12 + 2));
}

TEST_F(SurvivalPlot, GroupsLargerThan2499CasesAreDrawnToTheirLastCase) {
  // 2999 failures at times 1 to 2999 and one censored case at 3000: 6001
  // corners, more than a list of 5000 holds; the last stretch is at the
  // level 1/3000, pixel row 171, and ends at the axis maximum 3000.
  std::vector<PlotCase> cases;
  for (int t = 1; t <= 2999; ++t) cases.push_back({1, static_cast<double>(t), false});
  cases.push_back({1, 3000, true});
  state.Build(cases, {"MANY"});
  state.settings.plotSymbols = false;
  state.PlotWithOneKey(console);
  EXPECT_EQ(TimeAxisMaximum(state.Estimates().largestTime, state.Estimates().largestTime), StoredReal(3000));
  EXPECT_TRUE(PlotCanvas().Pixel(583, 171));  // a curve cut at 5000 corners ends near x 497
}

TEST_F(SurvivalPlot, AGroupOfAllFiveThousandCases) {
  std::vector<PlotCase> cases;
  for (int t = 1; t <= MaxCases; ++t) cases.push_back({1, static_cast<double>(t), t == MaxCases});
  state.Build(cases, {"ALL"});
  state.settings.plotSymbols = false;
  state.PlotWithOneKey(console);
  EXPECT_EQ(TimeAxisMaximum(state.Estimates().largestTime, state.Estimates().largestTime), StoredReal(5004));
  EXPECT_TRUE(PlotCanvas().Pixel(583, 171));
}

TEST_F(SurvivalPlot, ExampleDataMatchesTheReviewedPicture) {
  state.BuildLeukemia();
  state.PlotWithOneKey(console);
  const std::string suffix = std::to_string(RealBits);
  EXPECT_TRUE(MatchesGolden("survival_plot_leukemia_" + suffix + ".pbm", PbmImage(PlotCanvas())));
  EXPECT_TRUE(MatchesGolden("survival_plot_leukemia_cells_" + suffix + ".txt", CellRowsText(PlotCanvas())));
}

TEST_F(SurvivalPlot, TranscriptShowsTheCellRowsAfterTheTextBeforeThePlot) {
  state.BuildLeukemia();
  ConsoleWrite("Before the plot");
  state.PlotWithOneKey(console);
  const std::string& transcript = console.device.transcript;
  std::size_t before = transcript.find("Before the plot\n");
  std::size_t plot = transcript.find(CellRowsText(PlotCanvas()));
  ASSERT_NE(before, std::string::npos);
  ASSERT_NE(plot, std::string::npos);
  EXPECT_LT(before, plot);
  EXPECT_GE(console.device.bells, 1);
}

TEST_F(SurvivalPlot, GraphicsSwitchedOffGivesTheMessageTheBeepAndTheKey) {
  state.BuildLeukemia();
  setenv("VERTAL_GRAPHICS", "off", 1);
  ConsoleWrite("Last line of the report");
  state.PlotWithOneKey(console);
  EXPECT_EQ(Row(3), "Graphics error: Graphics switched off by VERTAL_GRAPHICS=off");
  EXPECT_EQ(Row(2), "");
  EXPECT_EQ(console.device.bells, 1);
  EXPECT_EQ(PlotScreen().Result(), GraphicsResult::SwitchedOff);
}

TEST_F(SurvivalPlot, AnUnknownSettingIsNamedInTheMessage) {
  state.BuildLeukemia();
  setenv("VERTAL_GRAPHICS", "of\x1b[2J", 1);
  state.PlotWithOneKey(console);
  EXPECT_EQ(Row(3), "Graphics error: VERTAL_GRAPHICS=of?[2j is not auto, window, sixel, cells or off");
}

TEST_F(SurvivalPlot, AFamilyThatCannotBeHadIsNamedOnTheBottomRow) {
  state.BuildLeukemia();
  setenv("VERTAL_GRAPHICS", "sixel", 1);  // a transcript cannot show an image
  state.PlotWithOneKey(console);
  EXPECT_EQ(Row(25), "Sixel: No terminal to draw the plot in");
  EXPECT_EQ(console.device.bells, 1);
}

TEST_F(SurvivalPlot, WithoutGroupsThereIsNothingToDrawAndNoWait) {
  PlotFileSeries none;
  PlotSurvivalCurves(AnalysisResult{}, none);  // no key in the script: a wait would end the input
  EXPECT_EQ(console.device.bells, 0);
  EXPECT_EQ(ScreenDump(), "");
}

TEST_F(SurvivalPlot, NoWorkStorageEndsTheRunWithTheMemoryMessage) {
  state.BuildLeukemia();
  for (int failing : {1, 2}) {
    FailReservationsFrom(failing);
    EXPECT_THROW(state.Plot(), ProgramEnd) << failing;
    FailReservationsFrom(0);
    EXPECT_NE(ScreenDump().find("Failure to run was due to the limited amount of memory available."),
              std::string::npos);
    ConsoleClear();
  }
}

// Bytes in use on the heap: a leak of the work lists (40000 bytes or more
// a plot) shows in a few plots above what the transcript grows by.
std::size_t HeapInUse() { return mallinfo2().uordblks; }

TEST_F(SurvivalPlot, RepeatedPlotsReleaseTheirStorageOnEveryPath) {
  state.BuildLeukemia();
  for (const char* setting : {"cells", "off"}) {
    setenv("VERTAL_GRAPHICS", setting, 1);
    state.PlotWithOneKey(console);  // the first one may set up what stays
    console.device.transcript.reserve(1 << 20);
    const std::size_t before = HeapInUse();
    for (int i = 0; i < 20; ++i) state.PlotWithOneKey(console);
    EXPECT_LT(HeapInUse(), before + 100000) << setting;
  }
}

}  // namespace
