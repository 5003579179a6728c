// The groups of the cell plot told apart: each curve and its legend in a
// colour of its own, each group's symbols and legend entry as a mark
// character of its own, so that the marks alone do it without colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "console/cp437.h"
#include "plot/canvas.h"
#include "plot/cell_rendering.h"
#include "plot/graphics_screen.h"
#include "plot/plot_fixture.h"
#include "plot/survival_plot.h"
#include "support/scripted_console.h"

namespace {

constexpr int LegendRow = 23;  // pixel rows 184 to 191
int LegendColumn(int g) { return (80 + 88 * (g - 1)) / 8; }
int LabelColumn(int g) { return (96 + 88 * (g - 1)) / 8; }

bool IsBraille(char32_t c) { return c >= 0x2801 && c <= 0x28FF; }

std::string U8String(char32_t c) {
  std::string text;
  AppendUtf8(text, c);
  return text;
}

class CellMarks : public ::testing::Test {
 protected:
  std::vector<std::vector<PlotCell>> PlotCells() {
    state.PlotWithOneKey(console);
    return RenderColouredCells(PlotCanvas());
  }
  PlotTestState state;
  ScriptedConsole console;
};

TEST_F(CellMarks, FourGroupsHaveFourMarksAndFourColoursInTheLegendAndOnTheirCurves) {
  state.BuildFourGroups();
  const auto cells = PlotCells();
  std::set<char32_t> marks;
  std::set<int> colours;
  const char* labels[] = {"ALPHA", "BETA", "GAMMA", "DELTA"};
  for (int g = 1; g <= 4; ++g) {
    const PlotCell& mark = cells[LegendRow][LegendColumn(g)];
    EXPECT_EQ(mark.character, SymbolMark(g)) << g;
    EXPECT_NE(mark.colour, Canvas::DefaultColour) << g;
    marks.insert(mark.character);
    colours.insert(mark.colour);
    const PlotCell& label = cells[LegendRow][LabelColumn(g)];
    EXPECT_EQ(label.character, static_cast<char32_t>(labels[g - 1][0])) << g;
    EXPECT_EQ(label.colour, mark.colour) << g;
    // The group's marks and a stretch of its curve in the plot's frame,
    // in the legend's colour.
    int curveMarks = 0, curveDots = 0;
    for (int row = 1; row < 22; ++row) {
      for (int column = 9; column < 75; ++column) {
        if (cells[row][column].colour != mark.colour) continue;
        curveMarks += cells[row][column].character == mark.character ? 1 : 0;
        curveDots += IsBraille(cells[row][column].character) ? 1 : 0;
      }
    }
    EXPECT_GE(curveMarks, 3) << g;  // the censored case at 30 may share a cell
    EXPECT_GE(curveDots, 3) << g;
  }
  EXPECT_EQ(marks.size(), 4u);
  EXPECT_EQ(colours.size(), 4u);
  // The axes stay in the plain colour.
  EXPECT_EQ(cells[21][8].colour, Canvas::DefaultColour);
}

TEST(CellMarkCharacters, SixMarksAllDifferAndNoneIsABrailleCharacter) {
  std::set<char32_t> marks;
  for (int shape = 1; shape <= 6; ++shape) {
    EXPECT_FALSE(IsBraille(SymbolMark(shape))) << shape;
    EXPECT_NE(SymbolMark(shape), U' ') << shape;
    marks.insert(SymbolMark(shape));
  }
  EXPECT_EQ(marks.size(), 6u);
}

TEST_F(CellMarks, WithoutSymbolsTheLegendIsALineInEachCurvesColour) {
  state.BuildFourGroups();
  state.settings.plotSymbols = false;
  const auto cells = PlotCells();
  std::set<int> colours;
  for (int g = 1; g <= 4; ++g) {
    const PlotCell& line = cells[LegendRow][LegendColumn(g)];
    EXPECT_TRUE(IsBraille(line.character)) << g;
    EXPECT_NE(line.colour, Canvas::DefaultColour) << g;
    EXPECT_EQ(cells[LegendRow][LabelColumn(g)].colour, line.colour) << g;
    colours.insert(line.colour);
  }
  EXPECT_EQ(colours.size(), 4u);
  EXPECT_EQ(CellRowsText(PlotCanvas()).find(U8String(SymbolMark(1))), std::string::npos);
}

// The six dots of group g's legend line (dot row 2 of the legend's cells),
// set or not, turned to its first form in order ('#' before '.'), so that
// the phase of the pattern does not count.
std::string LegendDots(const std::vector<std::vector<PlotCell>>& cells, int g) {
  std::string dots;
  const int first = (74 + 88 * (g - 1)) / 4;  // the line's first dot column
  for (int column = first; column < first + 6; ++column) {
    const char32_t c = cells[LegendRow][column / 2].character;
    const char32_t bit = column % 2 == 0 ? 0x04 : 0x20;
    dots += IsBraille(c) && ((c - 0x2800) & bit) ? '#' : '.';
  }
  std::string turned = dots;
  for (std::size_t shift = 1; shift < dots.size(); ++shift) {
    turned = std::min(turned, dots.substr(shift) + dots.substr(0, shift));
  }
  return turned;
}

// Without colour the four curves were one line; without symbols each group
// keeps the dots of its own pattern, and its legend line shows it. With
// colour, or with symbols, the lines stay whole.
TEST_F(CellMarks, WithoutColourOrSymbolsEachGroupHasItsOwnLinePatternInTheLegend) {
  state.BuildFourGroups();
  state.settings.plotSymbols = false;
  state.PlotWithOneKey(console);
  ASSERT_TRUE(WantsLinePatterns(PlotCanvas()));
  const auto plain = RenderColouredCells(PlotCanvas());
  const auto patterned = RenderColouredCells(PlotCanvas(), true);
  std::set<std::string> patterns;
  for (int g = 1; g <= 4; ++g) {
    EXPECT_EQ(LegendDots(plain, g), "######") << g;
    patterns.insert(LegendDots(patterned, g));
    EXPECT_EQ(patterned[LegendRow][LabelColumn(g)].character, plain[LegendRow][LabelColumn(g)].character) << g;
  }
  EXPECT_EQ(patterns, (std::set<std::string>{"######", "###...", "#.#.#.", "###.#."}));
  // The frame's bottom line is drawn whole in both.
  for (int column = 9; column < 75; ++column) {
    EXPECT_EQ(patterned[21][column].character, plain[21][column].character) << column;
  }
  // The transcript and a terminal without colour take the patterns; a
  // terminal in colour the whole lines.
  const std::string transcript = CellRowsText(PlotCanvas());
  std::string patternedRows;
  for (const auto& row : patterned) {
    std::string line;
    for (const PlotCell& cell : row) AppendUtf8(line, cell.character);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    patternedRows += line + "\n";
  }
  EXPECT_EQ(transcript, patternedRows);
  EXPECT_NE(CellRowsForTerminal(PlotCanvas(), false), CellRowsForTerminal(PlotCanvas(), true));
}

TEST_F(CellMarks, WithSymbolsTheMarksTellTheGroupsApartAndTheLinesStayWhole) {
  state.BuildFourGroups();
  state.PlotWithOneKey(console);
  EXPECT_FALSE(WantsLinePatterns(PlotCanvas()));
  std::string plainRows;
  for (const auto& row : RenderColouredCells(PlotCanvas())) {
    std::string line;
    for (const PlotCell& cell : row) AppendUtf8(line, cell.character);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    plainRows += line + "\n";
  }
  EXPECT_EQ(CellRowsText(PlotCanvas()), plainRows);
}

// The foreground colours terminal output sets (SGR 30 to 37, bold or not),
// the terminal's own (39) among them.
std::set<std::string> ForegroundsIn(const std::string& output) {
  std::set<std::string> found;
  const std::regex sgr("\x1b\\[([0-9;]*)m");
  for (auto it = std::sregex_iterator(output.begin(), output.end(), sgr); it != std::sregex_iterator(); ++it) {
    const std::string parameters = (*it)[1];
    const bool bold = (";" + parameters + ";").find(";1;") != std::string::npos;
    for (std::size_t at = 0; at < parameters.size(); at = parameters.find(';', at) + 1) {
      const std::string code = parameters.substr(at, parameters.find(';', at) - at);
      if (code.size() == 2 && code[0] == '3') found.insert((bold ? "bold " : "") + code);
      if (parameters.find(';', at) == std::string::npos) break;
    }
  }
  return found;
}

TEST(CellMarksInATerminal, ColoursWhereTheTerminalHasThemAndTheMarksEverywhere) {
  PlotTestState state;
  state.BuildFourGroups();
  struct Case {
    bool colour;
    std::size_t foregrounds;  // the four groups' and the terminal's own (39)
  };
  for (const Case& c : {Case{true, 5}, Case{false, 0}}) {
    ScriptedConsole terminal("x", 25, c.colour);
    terminal.device.terminal = true;
    state.Plot();
    const std::string& overlay = terminal.device.lastOverlay;
    EXPECT_EQ(ForegroundsIn(overlay).size(), c.foregrounds) << c.colour;
    for (int g = 1; g <= 4; ++g) EXPECT_NE(overlay.find(U8String(SymbolMark(g))), std::string::npos) << g;
  }
}

}  // namespace
