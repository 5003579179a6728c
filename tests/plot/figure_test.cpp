// The figure for a paper: its ticks, counts at risk and P-value text, its
// options, and the whole drawing of up to six groups laid out with the
// real font (no two texts meet at any size, the risk table's columns on
// the ticks with the counts of the data), the PNG's size and colours, and
// the PNG of four groups against the reviewed picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "estimation/analysis_result.h"
#include "plot/cairo_library.h"
#include "plot/figure_files.h"
#include "plot/figure_layout.h"
#include "plot/figure_rendering.h"
#include "plot/figure_scale.h"
#include "plot/plot_fixture.h"
#include "plot/png_reading.h"
#include "support/golden.h"

namespace {

TEST(FigureTicks, RoundStepsCoverTheMaximumInFiveToEightTicks) {
  struct Case {
    double maximum;
    int intervals;
    double step;
    double last;
    const char* lastLabel;
  };
  const Case cases[] = {
      {35, 7, 5, 35, "35"},           // the example data: a step that ends on the maximum
      {999, 7, 200, 1000, "1000"},    // veteran
      {1022, 7, 200, 1200, "1200"},   // lung: the last tick beyond the maximum
      {17.3, 7, 2.5, 17.5, "17.5"},   // 2.5 needs a decimal
      {0.9, 7, 0.2, 1.0, "1.0"},      // below 1
      {0.0123, 7, 0.002, 0.014, "0.014"},
      {6, 7, 1, 6, "6"},
      {100, 7, 20, 100, "100"},
      {72000, 7, 20000, 80000, "80000"},
      {999, 3, 500, 1000, "1000"},    // fewer intervals where the columns need room
      {35, 1, 50, 50, "50"},
  };
  for (const Case& c : cases) {
    const TimeTicks ticks = RoundTimeTicks(c.maximum, c.intervals);
    EXPECT_DOUBLE_EQ(ticks.step, c.step) << c.maximum;
    ASSERT_FALSE(ticks.values.empty());
    EXPECT_DOUBLE_EQ(ticks.values.back(), c.last) << c.maximum;
    EXPECT_EQ(TickLabel(ticks, static_cast<int>(ticks.values.size()) - 1), c.lastLabel) << c.maximum;
    EXPECT_EQ(ticks.values.front(), 0) << c.maximum;
  }
  // Over ten decades of maxima, 5 to 8 ticks, each step a round one.
  for (double maximum = 0.001; maximum < 1e7; maximum *= 1.07) {
    const TimeTicks ticks = RoundTimeTicks(maximum, 7);
    EXPECT_GE(ticks.values.size(), 5u) << maximum;
    EXPECT_LE(ticks.values.size(), 8u) << maximum;
    EXPECT_GE(ticks.values.back(), maximum * (1 - 1e-9)) << maximum;
    const double mantissa = ticks.step / std::pow(10.0, std::floor(std::log10(ticks.step) + 1e-9));
    const std::set<double> round{1, 2, 2.5, 5};
    EXPECT_TRUE(round.count(std::round(mantissa * 10) / 10)) << maximum << " " << ticks.step;
  }
}

TEST(FigureTicks, CasesAtRiskAreThoseAtOrAfterTheTick) {
  // Times 1, 2, 2, 3+, 5 (unsorted in the fixture would not matter: counts only).
  std::vector<ProductLimitRow> rows(5);
  const double times[] = {1, 2, 2, 3, 5};
  for (int i = 0; i < 5; ++i) rows[i].time = StoredReal(times[i]);
  rows[3].censored = true;
  struct Case {
    std::vector<double> ticks;
    std::vector<int> atRisk;
  };
  const Case cases[] = {
      {{0, 1, 2, 3, 4, 5, 6}, {5, 5, 4, 2, 1, 1, 0}},  // a tick on a time counts its cases
      {{0, 2.5, 5, 7.5}, {5, 2, 1, 0}},
      {{}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CasesAtRisk(rows, c.ticks), c.atRisk);
}

TEST(FigurePValue, ThreeSignificantDigitsAndABoundBelowOneInTenThousand) {
  struct Case {
    double p;
    const char* text;
  };
  const Case cases[] = {
      {0.0123, "Log-rank p = 0.0123"}, {0.5, "Log-rank p = 0.500"},     {1, "Log-rank p = 1.00"},
      {0.99996, "Log-rank p = 1.00"},  {0.04567, "Log-rank p = 0.0457"}, {0.0001, "Log-rank p = 0.000100"},
      {0.00009999, "Log-rank p < 0.0001"}, {4.17e-05, "Log-rank p < 0.0001"}, {0, "Log-rank p < 0.0001"},
  };
  for (const Case& c : cases) EXPECT_EQ(LogRankPText(c.p), c.text) << c.p;
}

TEST(FigureOptions, TheExtensionChoosesTheFormat) {
  struct Case {
    const char* name;
    FigureFormat format;
  };
  const Case cases[] = {{"f.pdf", FigureFormat::Pdf}, {"F.PDF", FigureFormat::Pdf}, {"d/f.Svg", FigureFormat::Svg},
                        {"f.png", FigureFormat::Png}, {"f.pdf.txt", FigureFormat::None}, {"pdf", FigureFormat::None},
                        {"d/.pdf", FigureFormat::None}, {"f.eps", FigureFormat::None}};
  for (const Case& c : cases) EXPECT_EQ(FigureFormatOf(c.name), c.format) << c.name;
}

TEST(FigureOptions, ASizeIsWidthByHeightInInchesWithinBounds) {
  struct Case {
    const char* text;
    bool taken;
    double width, height;
  };
  const Case cases[] = {
      {"7x5", true, 7, 5},      {"3.5X3", true, 3.5, 3},  {"30x30", true, 30, 30}, {"7", false, 0, 0},
      {"x5", false, 0, 0},      {"7x", false, 0, 0},      {"-7x5", false, 0, 0},   {"7x5x", false, 0, 0},
      {"7 x 5", false, 0, 0},   {"2.9x5", false, 0, 0},   {"7x31", false, 0, 0},   {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    FigureSettings settings;
    std::string message;
    EXPECT_EQ(ParseFigureSize(c.text, settings, message), c.taken) << c.text;
    if (c.taken) {
      EXPECT_EQ(settings.widthInches, c.width) << c.text;
      EXPECT_EQ(settings.heightInches, c.height) << c.text;
    } else {
      EXPECT_NE(message.find(c.text), std::string::npos) << message;
      EXPECT_EQ(settings.widthInches, 7) << "a refused size is not half taken: " << c.text;
    }
  }
}

// ---- Whole drawings, with cairo's measures of DejaVu Sans ----

const CairoLibrary& Cairo() {
  std::string detail;
  const CairoLibrary* cairo = LoadCairo(detail);
  if (!cairo) throw std::runtime_error("cairo cannot be loaded: " + detail);
  return *cairo;
}

// Six groups of 40 cases, every fourth censored, labels of eight of the
// widest letters.
std::vector<PlotCase> SixGroupCases() {
  std::vector<PlotCase> cases;
  unsigned seed = 12345;
  for (int g = 1; g <= 6; ++g) {
    for (int i = 0; i < 40; ++i) {
      seed = seed * 1103515245u + 12345u;
      cases.push_back({g, 1 + static_cast<double>((seed >> 16) % (150 * g)), i % 4 == 0});
    }
  }
  return cases;
}

const std::vector<std::string> kWideLabels = {"WWWWWWW1", "WWWWWWW2", "WWWWWWW3",
                                              "WWWWWWW4", "WWWWWWW5", "WWWWWWW6"};

std::vector<const FigureText*> Texts(const FigureDrawing& drawing) {
  std::vector<const FigureText*> texts;
  for (const FigureItem& item : drawing.items) {
    if (const FigureText* text = std::get_if<FigureText>(&item)) texts.push_back(text);
  }
  return texts;
}

bool Meet(const FigureText& a, const FigureText& b) {
  constexpr double Touch = 0.01;  // boxes that only touch do not overlap
  return a.left < b.right - Touch && b.left < a.right - Touch && a.top < b.bottom - Touch && b.top < a.bottom - Touch;
}

class FigureDrawings : public ::testing::Test {
 protected:
  FigureDrawing Draw(const FigureSettings& settings, const std::string& title = "SIX GROUPS, EIGHT CHARACTERS") {
    FigureContent content;
    content.title = title;
    content.timePeriod = "DAYS";
    return BuildFigure(state.Estimates(), content, settings, *CairoTextMeasure(Cairo()));
  }
  PlotTestState state;
};

TEST_F(FigureDrawings, NoTwoTextsMeetAndEachStaysOnThePage) {
  struct Case {
    double width, height;
    int groups;
    bool bands;
    std::string title = "SIX GROUPS, EIGHT CHARACTERS";
  };
  const std::string longest(50, 'W');  // the longest title, of the widest letter
  const Case cases[] = {{7, 5, 6, false},          {7, 5, 6, true},  {3.5, 3, 6, false}, {3, 5, 6, false, longest},
                        {12, 4, 6, false},         {4, 8, 6, true},  {7, 5, 1, false},   {30, 30, 6, false},
                        {7, 5, 2, false, longest}, {7, 5, 3, false, ""}};
  for (const Case& c : cases) {
    std::vector<PlotCase> shown;
    for (const PlotCase& one : SixGroupCases()) {
      if (one.group <= c.groups) shown.push_back(one);
    }
    state.Build(shown, std::vector<std::string>(kWideLabels.begin(), kWideLabels.begin() + c.groups));
    FigureSettings settings;
    settings.widthInches = c.width;
    settings.heightInches = c.height;
    settings.confidenceBands = c.bands;
    const FigureDrawing drawing = Draw(settings, c.title);
    const std::vector<const FigureText*> texts = Texts(drawing);
    const std::string size = std::to_string(c.width) + " x " + std::to_string(c.height) + ", " +
                             std::to_string(c.groups) + " groups";
    for (std::size_t i = 0; i < texts.size(); ++i) {
      EXPECT_TRUE(texts[i]->left >= 0 && texts[i]->top >= 0 && texts[i]->right <= drawing.width &&
                  texts[i]->bottom <= drawing.height)
          << size << ": \"" << texts[i]->text << "\" leaves the page";
      for (std::size_t j = i + 1; j < texts.size(); ++j) {
        EXPECT_FALSE(Meet(*texts[i], *texts[j]))
            << size << ": \"" << texts[i]->text << "\" meets \"" << texts[j]->text << "\"";
      }
    }
    // Texts lie outside the frame, but for the P-value.
    const FigureBox& area = drawing.plotArea;
    for (const FigureText* text : texts) {
      if (text->text.starts_with("Log-rank")) continue;
      EXPECT_FALSE(text->left < area.right && text->right > area.left && text->top < area.bottom &&
                   text->bottom > area.top)
          << size << ": \"" << text->text << "\" inside the frame";
    }
  }
}

// Where a corner is free the P-value lies in it: no point of a curve's
// strokes, followed in steps of a tenth of a point, falls in its box.
TEST_F(FigureDrawings, ThePValueLiesWhereNoCurveRuns) {
  state.Build(SixGroupCases(), kWideLabels);
  const FigureDrawing drawing = Draw(FigureSettings{});
  const FigureText* p = nullptr;
  for (const FigureText* text : Texts(drawing)) {
    if (text->text.starts_with("Log-rank p ")) p = text;
  }
  ASSERT_NE(p, nullptr);
  EXPECT_NE(p->text, "Log-rank p = ");
  for (const FigureItem& item : drawing.items) {
    const FigurePath* path = std::get_if<FigurePath>(&item);
    if (!path || (path->role != FigureRole::Curve && path->role != FigureRole::CensorMark)) continue;
    for (std::size_t i = 0; i + 1 < path->points.size(); i += path->strokes ? 2 : 1) {
      const FigurePoint a = path->points[i], b = path->points[i + 1];
      const int steps = 1 + static_cast<int>(10 * std::hypot(b.x - a.x, b.y - a.y));
      for (int s = 0; s <= steps; ++s) {
        const double x = a.x + (b.x - a.x) * s / steps, y = a.y + (b.y - a.y) * s / steps;
        ASSERT_FALSE(x >= p->left && x <= p->right && y >= p->top && y <= p->bottom)
            << "group " << path->group << " runs through the P-value at (" << x << ", " << y << ")";
      }
    }
  }
}

// The counts under each tick, centred on it, are the cases of the data at
// or after the tick's time; one "+" a censored case.
TEST_F(FigureDrawings, TheRiskTableStandsUnderTheTicksWithTheCountsOfTheData) {
  const std::vector<PlotCase> cases = SixGroupCases();
  state.Build(cases, kWideLabels);
  const FigureDrawing drawing = Draw(FigureSettings{});
  // The ticks: the short strokes down from the time axis.
  std::vector<double> tickX;
  for (const FigureItem& item : drawing.items) {
    const FigurePath* path = std::get_if<FigurePath>(&item);
    if (path && path->role == FigureRole::Axis && path->points.size() == 2 && path->points[0].x == path->points[1].x &&
        path->points[0].y == drawing.plotArea.bottom) {
      tickX.push_back(path->points[0].x);
    }
  }
  ASSERT_GE(tickX.size(), 5u);
  // The tick labels are the texts centred on those strokes right under the axis.
  std::vector<double> tickTimes;
  const std::vector<const FigureText*> texts = Texts(drawing);
  for (double x : tickX) {
    for (const FigureText* text : texts) {
      if (text->x == x && text->top > drawing.plotArea.bottom && text->top < drawing.plotArea.bottom + 12) {
        tickTimes.push_back(std::stod(text->text));
      }
    }
  }
  ASSERT_EQ(tickTimes.size(), tickX.size());
  // Each group's row: its label, then one count a tick at the tick's x.
  for (int g = 1; g <= 6; ++g) {
    const FigureText* label = nullptr;
    for (const FigureText* text : texts) {
      if (text->text == kWideLabels[g - 1] && text->top > drawing.plotArea.bottom) label = text;
    }
    ASSERT_NE(label, nullptr) << "no row for group " << g;
    std::vector<const FigureText*> row;
    for (const FigureText* text : texts) {
      if (text != label && text->y == label->y) row.push_back(text);
    }
    ASSERT_EQ(row.size(), tickX.size()) << "group " << g;
    for (std::size_t i = 0; i < row.size(); ++i) {
      int atRisk = 0;
      for (const PlotCase& c : cases) atRisk += c.group == g && c.time >= tickTimes[i] ? 1 : 0;
      EXPECT_DOUBLE_EQ(row[i]->x, tickX[i]) << "group " << g << ", tick " << tickTimes[i];
      EXPECT_EQ(row[i]->text, std::to_string(atRisk)) << "group " << g << ", tick " << tickTimes[i];
    }
    int censored = 0, marks = 0;
    for (const PlotCase& c : cases) censored += c.group == g && c.censored ? 1 : 0;
    for (const FigureItem& item : drawing.items) {
      const FigurePath* path = std::get_if<FigurePath>(&item);
      marks += path && path->role == FigureRole::CensorMark && path->group == g ? 1 : 0;
    }
    EXPECT_EQ(marks, censored) << "group " << g;
  }
}

// A typed axis end shorter than the follow-up: the curves and the marks
// end at the axis, and no "+" stands beyond it.
TEST_F(FigureDrawings, ATypedAxisEndCutsTheCurvesAndTheirMarks) {
  state.Build(SixGroupCases(), kWideLabels);
  FigureContent content;
  content.axisMaximum = 100;
  const FigureDrawing drawing = BuildFigure(state.Estimates(), content, FigureSettings{}, *CairoTextMeasure(Cairo()));
  int marks = 0;
  for (const FigureItem& item : drawing.items) {
    const FigurePath* path = std::get_if<FigurePath>(&item);
    if (!path || (path->role != FigureRole::Curve && path->role != FigureRole::CensorMark)) continue;
    for (const FigurePoint& point : path->points) {
      EXPECT_LE(point.x, drawing.plotArea.right + 3.01) << "group " << path->group;
    }
    marks += path->role == FigureRole::CensorMark ? 1 : 0;
  }
  int censoredWithin = 0;
  for (const PlotCase& c : SixGroupCases()) censoredWithin += c.censored && c.time <= 100 ? 1 : 0;
  EXPECT_EQ(marks, censoredWithin);
}

std::uint32_t Rgb(const FigureColour& colour) {
  return (static_cast<std::uint32_t>(std::lround(colour.red * 255)) << 16) |
         (static_cast<std::uint32_t>(std::lround(colour.green * 255)) << 8) |
         static_cast<std::uint32_t>(std::lround(colour.blue * 255));
}

std::string RenderPng(const FigureDrawing& drawing) {
  std::string bytes, problem;
  EXPECT_TRUE(RenderFigure(Cairo(), drawing, FigureRaster::Png, "", bytes, problem)) << problem;
  return bytes;
}

TEST_F(FigureDrawings, ThePngHasTheSizeAskedAt300DotsAndEachGroupInItsColour) {
  struct Case {
    double width, height;
    std::uint32_t pixelsWide, pixelsHigh;
  };
  const Case cases[] = {{7, 5, 2100, 1500}, {3.5, 3, 1050, 900}, {4.25, 6.5, 1275, 1950}};
  state.Build(SixGroupCases(), kWideLabels);
  for (const Case& c : cases) {
    FigureSettings settings;
    settings.widthInches = c.width;
    settings.heightInches = c.height;
    const std::string bytes = RenderPng(Draw(settings));
    const DecodedPng png = DecodePng(bytes);
    ASSERT_TRUE(png.valid) << png.error;
    // 300 dots per inch, as 11811 dots per metre across and down.
    const std::size_t density = bytes.find("pHYs");
    ASSERT_NE(density, std::string::npos);
    EXPECT_EQ(bytes.substr(density + 4, 9), std::string("\0\0\x2E\x23\0\0\x2E\x23\x01", 9));
    EXPECT_EQ(png.width, c.pixelsWide);
    EXPECT_EQ(png.height, c.pixelsHigh);
    std::map<std::uint32_t, int> counts;
    for (std::uint32_t y = 0; y < png.height; ++y) {
      for (std::uint32_t x = 0; x < png.width; ++x) ++counts[png.At(x, y)];
    }
    std::set<std::uint32_t> colours;
    for (int g = 1; g <= 6; ++g) {
      colours.insert(Rgb(FigureGroupColour(g)));
      // A curve, its legend line and its row label: hundreds of pixels of the colour itself.
      EXPECT_GT(counts[Rgb(FigureGroupColour(g))], 300) << "group " << g << " at " << c.width << " x " << c.height;
    }
    EXPECT_EQ(colours.size(), 6u) << "two groups share a colour";
  }
}

// The four cell types of the veteran data (examples of R's survival
// package, tests/data/public/VETERAN.DAT: TRT CELL TIME STATUS KARNO AGE).
std::vector<PlotCase> VeteranCellCases() {
  std::ifstream in(SourcePath("tests/data/public/VETERAN.DAT"));
  std::vector<PlotCase> cases;
  double trt, cell, time, status, karno, age;
  while (in >> trt >> cell >> time >> status >> karno >> age) {
    cases.push_back({static_cast<int>(cell), time, status != 1});
  }
  return cases;
}

// The share of pixels that differ clearly (any channel by more than a
// quarter of its range): small changes of a font's rasteriser pass, a
// moved or lost text, curve or mark does not.
double ClearlyDifferent(const DecodedPng& a, const DecodedPng& b) {
  std::size_t differing = 0;
  for (std::size_t i = 0; i < a.rgb.size(); i += 3) {
    bool differs = false;
    for (int k = 0; k < 3; ++k) differs = differs || std::abs(int{a.rgb[i + k]} - int{b.rgb[i + k]}) > 64;
    differing += differs ? 1 : 0;
  }
  return static_cast<double>(differing) / static_cast<double>(a.rgb.size() / 3);
}

TEST_F(FigureDrawings, TheFourCellTypesOfTheVeteranDataLookAsReviewed) {
  const std::vector<PlotCase> cases = VeteranCellCases();
  ASSERT_EQ(cases.size(), 137u);
  state.Build(cases, {"SQUAMOUS", "SMALL", "ADENO", "LARGE"});
  FigureSettings settings;
  settings.confidenceBands = false;
  const std::string png = RenderPng(Draw(settings, "VETERANS LUNG CANCER BY CELL TYPE"));
  const std::string name = "tests/golden/figure_veteran_cell.png";
  const char* update = std::getenv("VERTAL_UPDATE_GOLDEN");
  if (update && std::string(update) == "1") {
    std::ofstream(SourcePath(name), std::ios::binary) << png;
    return;
  }
  const DecodedPng reviewed = DecodePng(ReadSourceFile(name));
  ASSERT_TRUE(reviewed.valid) << name << ": " << reviewed.error << " (VERTAL_UPDATE_GOLDEN=1 writes it)";
  const DecodedPng actual = DecodePng(png);
  ASSERT_EQ(actual.width, reviewed.width);
  ASSERT_EQ(actual.height, reviewed.height);
  const double share = ClearlyDifferent(actual, reviewed);
  if (share > 0.002) std::ofstream(SourcePath(name + ".actual.png"), std::ios::binary) << png;
  EXPECT_LE(share, 0.002) << "the figure differs from the reviewed " << name << " in " << 100 * share
                          << "% of its pixels; the actual one is beside it";
}

}  // namespace
