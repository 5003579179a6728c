// The survival-curve plot: the product-limit estimates of every group as
// step functions in one frame, survival in per cent against time, each
// group in its own colour, each case marked with its group's symbol and a
// legend of the group labels, drawn in the fixed 640 x 200 layout.
#include "plot/survival_plot.h"

#include <algorithm>
#include <string>

#include "base/program_end.h"
#include "base/storage.h"
#include "console/answer_source.h"
#include "console/formatting.h"
#include "console/screen_setup.h"
#include "estimation/analysis_result.h"
#include "plot/graphics_device.h"
#include "plot/graphics_screen.h"
#include "plot/graphics_startup.h"
#include "plot/group_styles.h"
#include "plot/plot_files.h"
#include "plot/print_screen.h"

namespace {

constexpr int WorkListEntries = 5000;
constexpr int FrameLeft = 64;
constexpr int FrameTop = 12;
constexpr int FrameRight = 600;
constexpr int FrameBottom = 172;
constexpr int LevelSpan = 160;  // pixels from 0 to 100 per cent
constexpr int AxisSpan = 520;   // pixels from time 0 to the axis maximum
constexpr int TimeIntervals = 6;
constexpr int LegendStep = 88;
// One free pixel row under the time labels (their glyphs end at 183).
constexpr int LegendTop = 185;
constexpr int LegendMiddle = LegendTop + 4;
// The legend's line when there are no symbols: from before the symbol's
// place to just before the label, six dots of the cells.
constexpr int LegendLineBefore = 6;
constexpr int LegendLineAfter = 12;

// Colours that read on dark and on light backgrounds, by group.

// The corner points of one group's step function.
struct CornerList {
  ReservedBlocks blocks;
  StoredReal* time = nullptr;
  StoredReal* level = nullptr;
  int capacity = 0;
  int count = 0;
};

int LargestGroupSize(const AnalysisResult& estimates) {
  int largest = 0;
  for (const GroupEstimates& group : estimates.groups) {
    largest = std::max(largest, static_cast<int>(group.productLimit.rows.size()));
  }
  return largest;
}

// A group of n cases has up to 2n + 1 corners: larger groups than 2499
// get lists of that length, so no corner is ever stored beyond them.
void ReserveWorkLists(CornerList& list, const AnalysisResult& estimates) {
  list.capacity = std::max(WorkListEntries, 2 * LargestGroupSize(estimates) + 1);
  list.time = list.blocks.Reserve<StoredReal>(list.capacity);
  list.level = list.time ? list.blocks.Reserve<StoredReal>(list.capacity) : nullptr;
  if (!list.time || !list.level) MemoryFailureStop();
  for (int i = 0; i < list.capacity; ++i) {
    list.time[i] = 0;
    list.level[i] = 0;
  }
}

// Pixel coordinates are 16-bit on a graphics screen: a point far off it
// is held at the end of that range instead of overflowing.
int PixelOf(ExprReal value) {
  if (value > ExprReal(30000)) return 30000;
  if (value < ExprReal(-30000)) return -30000;
  return static_cast<int>(Trunc(value));
}

int TimeX(StoredReal time, StoredReal xScale) {
  return PixelOf(ExprReal(FrameLeft) + ExprReal(time) * ExprReal(xScale));
}

int LevelY(StoredReal level) { return PixelOf(ExprReal(FrameBottom) - ExprReal(LevelSpan) * ExprReal(level)); }

void DrawCentred(GraphicsDevice& graphics, int x, int y, const std::string& text) {
  graphics.SetTextJustify(HorizontalJustify::Centre, VerticalJustify::Centre);
  graphics.OutTextXY(x, y, text);
}

void DrawFrameAndSurvivalAxis(GraphicsDevice& graphics, const std::string& title) {
  graphics.SetTextStyle(0, TextDirection::Horizontal, 1);
  DrawCentred(graphics, 320, 4, title);
  graphics.Rectangle(FrameLeft, FrameTop, FrameRight, FrameBottom);
  for (int k = 0; k <= 10; ++k) {
    int y = FrameBottom - 16 * k;
    graphics.Line(60, y, FrameLeft, y);
    if (k % 2 == 0) DrawCentred(graphics, 40, y, IntText(static_cast<std::uint16_t>(10 * k), 3));
  }
  graphics.SetTextStyle(0, TextDirection::Vertical, 1);
  DrawCentred(graphics, 3, 100, "% CUMULATIVE SURVIVAL");
  graphics.SetTextStyle(0, TextDirection::Horizontal, 1);
}

void DrawTimeAxis(GraphicsDevice& graphics, StoredReal b, const std::string& timePeriod) {
  const StoredReal tickStep = StoredReal(ExprReal(AxisSpan) / ExprReal(TimeIntervals));
  const StoredReal labelStep = StoredReal(ExprReal(b) / ExprReal(TimeIntervals));
  for (int k = 0; k <= TimeIntervals; ++k) {
    int x = PixelOf(ExprReal(FrameLeft) + ExprReal(k) * ExprReal(tickStep));
    graphics.Line(x, FrameBottom, x, FrameBottom + 2);
    std::string label = RealText(StoredReal(ExprReal(k) * ExprReal(labelStep)), 5, 0);
    StripLeadingBlanks(label);
    DrawCentred(graphics, x, 180, label);
  }
  graphics.SetTextJustify(HorizontalJustify::Left, VerticalJustify::Top);
  graphics.OutTextXY(430, 192, "TIME (" + timePeriod + ")");
}

void AddCorner(CornerList& list, StoredReal time, StoredReal level) {
  if (list.count >= list.capacity) return;  // cannot happen: the lists hold 2n + 1
  list.time[list.count] = time;
  list.level[list.count] = level;
  ++list.count;
}

// From (0, 1): a horizontal stretch to each new time, then the case's drop.
void BuildCornerPoints(const std::vector<ProductLimitRow>& rows, CornerList& list) {
  list.count = 0;
  AddCorner(list, StoredReal(0), StoredReal(1));
  for (const ProductLimitRow& row : rows) {
    if (list.time[list.count - 1] != row.time) {
      AddCorner(list, row.time, list.level[list.count - 1]);
    }
    AddCorner(list, row.time, row.survival);
  }
}

// A line to the point the pen stands on draws nothing new, so each pixel
// position is drawn to once, however many cases share it: the corners
// move right and down only, so a curve is at most some 840 lines.
void DrawCurve(GraphicsDevice& graphics, const CornerList& list, StoredReal xScale) {
  int x = FrameLeft;
  int y = FrameTop;
  graphics.MoveTo(x, y);
  for (int p = 1; p < list.count; ++p) {
    const int nextX = std::min(TimeX(list.time[p], xScale), FrameRight);
    const int nextY = LevelY(list.level[p]);
    if (p > 1 && nextX == x && nextY == y) continue;
    x = nextX;
    y = nextY;
    graphics.LineTo(x, y);
  }
}

void DrawSymbol(GraphicsDevice& graphics, int g, int x, int y) {
  graphics.BeginSymbol(x, y, g);
  switch (g) {
    case 1:  // square
      graphics.Line(x - 2, y + 2, x + 2, y + 2);
      graphics.Line(x - 2, y + 2, x - 2, y - 2);
      graphics.Line(x - 2, y - 2, x + 2, y - 2);
      graphics.Line(x + 2, y - 2, x + 2, y + 2);
      break;
    case 2:  // circle
      graphics.Circle(x, y, 2);
      break;
    case 3:  // star of four strokes
      graphics.Line(x - 2, y + 2, x + 2, y - 2);
      graphics.Line(x - 2, y - 2, x + 2, y + 2);
      graphics.Line(x - 2, y, x + 2, y);
      graphics.Line(x, y + 2, x, y - 2);
      break;
    case 4:  // triangle, point down
      graphics.Line(x - 4, y - 2, x + 4, y - 2);
      graphics.Line(x + 4, y - 2, x, y + 2);
      graphics.Line(x, y + 2, x - 4, y - 2);
      break;
    case 5:  // triangle, point up
      graphics.Line(x - 4, y + 2, x, y - 2);
      graphics.Line(x, y - 2, x + 4, y + 2);
      graphics.Line(x + 4, y + 2, x - 4, y + 2);
      break;
    case 6:  // diamond
      graphics.Line(x - 4, y, x, y - 2);
      graphics.Line(x, y - 2, x + 4, y);
      graphics.Line(x + 4, y, x, y + 2);
      graphics.Line(x, y + 2, x - 4, y);
      break;
    default: break;
  }
  graphics.EndSymbol();
}

// A symbol on the one the group drew last would set the same pixels again.
void DrawSymbols(GraphicsDevice& graphics, int g, const GroupEstimates& group, StoredReal xScale) {
  bool drawn = false;
  int lastX = 0;
  int lastY = 0;
  for (const ProductLimitRow& row : group.productLimit.rows) {
    const int x = TimeX(row.time, xScale);
    if (x > FrameRight) continue;
    const int y = LevelY(row.survival);
    if (drawn && x == lastX && y == lastY) continue;
    DrawSymbol(graphics, g, x, y);
    drawn = true;
    lastX = x;
    lastY = y;
  }
}

// The group's symbol, or without symbols a short line of its curve, and
// its label: the curves can always be told apart.
void DrawLegendEntry(GraphicsDevice& graphics, int g, const GroupEstimates& group, bool symbols) {
  const int x = 80 + LegendStep * (g - 1);
  if (symbols) DrawSymbol(graphics, g, x, LegendMiddle);
  else graphics.Line(x - LegendLineBefore, LegendMiddle, x + LegendLineAfter, LegendMiddle);
  graphics.SetTextJustify(HorizontalJustify::Left, VerticalJustify::Top);
  graphics.OutTextXY(96 + LegendStep * (g - 1), LegendTop, group.label);
}

void DrawPlot(GraphicsDevice& graphics, CornerList& list, const AnalysisResult& estimates,
              StoredReal b) {
  graphics.SetViewport(0, 0, screenExtent.maxX, screenExtent.maxY, true);
  const RunSettings& settings = estimates.settings;
  DrawFrameAndSurvivalAxis(graphics, settings.title);
  DrawTimeAxis(graphics, b, settings.timePeriod);
  const StoredReal xScale = StoredReal(ExprReal(AxisSpan) / ExprReal(b));
  for (std::size_t k = 0; k < estimates.groups.size(); ++k) {
    const int g = static_cast<int>(k) + 1;
    const GroupEstimates& group = estimates.groups[k];
    graphics.SetDrawingColour(kGroupColour[g]);
    BuildCornerPoints(group.productLimit.rows, list);
    DrawCurve(graphics, list, xScale);
    if (settings.plotSymbols) DrawSymbols(graphics, g, group, xScale);
    DrawLegendEntry(graphics, g, group, settings.plotSymbols);
  }
  graphics.SetDrawingColour(DefaultDrawingColour);
}

// The plot drawn and kept in the run's plot file, if any. Only a vector
// picture is drawn from the symbols' strokes.
void DrawAndKeepPlot(GraphicsDevice& graphics, CornerList& list, const AnalysisResult& estimates,
                     StoredReal axis, PlotFileSeries& files) {
  PlotCanvas().KeepSymbolStrokes(PlotFileFormatOf(files.name) == PlotFileFormat::Svg);
  DrawPlot(graphics, list, estimates, axis);
  WritePlotFile(files, PlotCanvas());
}

}  // namespace

StoredReal RoundedAxisMaximum(StoredReal maximum) {
  StoredReal b = maximum;
  if (FracPart(b) != ExprReal(0)) b = StoredReal(IntPart(b) + ExprReal(1));
  while (FracPart(ExprReal(b) / ExprReal(TimeIntervals)) != ExprReal(0)) {
    StoredReal next = StoredReal(ExprReal(b) + ExprReal(1));
    if (next == b) {
      // Beyond the precision where B + 1 differs from B: the next multiple at once.
      b = StoredReal((IntPart(ExprReal(b) / ExprReal(TimeIntervals)) + ExprReal(1)) *
                     ExprReal(TimeIntervals));
      break;
    }
    b = next;
  }
  return b;
}

StoredReal TimeAxisMaximum(StoredReal chosen, StoredReal largestTime) {
  StoredReal b = RoundedAxisMaximum(chosen);
  // A maximum of 0 or less gives no scale: the automatic axis instead,
  // and when every time is 0 an axis to 6.
  if (b <= StoredReal(0)) b = RoundedAxisMaximum(largestTime);
  if (b <= StoredReal(0)) b = StoredReal(TimeIntervals);
  return b;
}

void PlotSurvivalCurves(const AnalysisResult& estimates, PlotFileSeries& files) {
  if (estimates.groups.empty()) return;  // no cases were read: nothing to draw
  CornerList list;
  ReserveWorkLists(list, estimates);
  const RunSettings& settings = estimates.settings;
  const StoredReal chosen = settings.manualTimeAxis ? settings.axisMaxTime : estimates.largestTime;
  const StoredReal axis = TimeAxisMaximum(chosen, estimates.largestTime);
  if (!KeysAwaited()) {
    // No one is there to look at it or press its key: only its file, when named.
    if (!files.name.empty()) {
      screenExtent = {Canvas::Width - 1, Canvas::Height - 1};
      PlotCanvas().Clear();
      DrawAndKeepPlot(Graphics(), list, estimates, axis, files);
    }
    return;
  }
  bool failed = false;
  StartGraphics(failed);
  GraphicsDevice& graphics = Graphics();
  if (failed) {
    // Not shown, but still kept in its file when the run asked for one.
    if (!files.name.empty()) {
      PlotCanvas().Clear();
      DrawAndKeepPlot(graphics, list, estimates, axis, files);
    }
    return;
  }
  DrawAndKeepPlot(graphics, list, estimates, axis, files);
  graphics.Show();
  Beep();
  if (settings.outputDestination == ReportDestination::Printer) PrintScreen();
  else graphics.WaitForKey();
  list.blocks.ReleaseAll();
  graphics.Close();
  SetColour(Colour::Text);
  if (settings.outputDestination == ReportDestination::Printer) TellPrintScreenResult();
}
