// The figure of the survival curves for a paper, as a list of paths and
// texts in points (1/72 inch) from the top left corner of the page: the
// steps of each group's product-limit curve in its colour and line
// pattern, a "+" at each censored case, the pointwise 95% band when asked
// for, round ticks and axis titles, the title, a legend, the number at
// risk under each tick and the log-rank P-value. The renderings (PDF and
// PNG through cairo, SVG as text) draw this list and decide nothing.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "base/command_options.h"

struct AnalysisResult;

struct FigureColour {
  double red = 0, green = 0, blue = 0, alpha = 1;
};

struct FigurePoint {
  double x = 0, y = 0;
};

// What an item shows; the tests and the SVG's classes read it.
enum class FigureRole { Axis, Band, Curve, CensorMark, LegendLine, Backing };

// A stroked polyline, separate strokes when `strokes`, or a filled area
// when `filled`.
struct FigurePath {
  FigureRole role = FigureRole::Axis;
  std::vector<FigurePoint> points;
  bool filled = false;
  bool strokes = false;  // the points taken in pairs, each pair a stroke of its own
  FigureColour colour;
  double width = 1;
  std::vector<double> dashes;  // on and off lengths; empty for a solid line
  int group = 0;               // 1 to 6 for a group's curve, band, marks and legend; else 0
};

enum class FigureAnchor { Left, Centre, Right };

// A text at its anchor point on the baseline; a vertical one reads upwards,
// its baseline running up through the point. The box is the text's extent
// on the page.
struct FigureText {
  std::string text;  // UTF-8
  double x = 0, y = 0;
  double size = 9;
  bool bold = false;
  bool vertical = false;
  FigureAnchor anchor = FigureAnchor::Left;
  FigureColour colour;
  double left = 0, top = 0, right = 0, bottom = 0;
};

using FigureItem = std::variant<FigurePath, FigureText>;

struct FigureBox {
  double left = 0, top = 0, right = 0, bottom = 0;
};

struct FigureDrawing {
  double width = 0, height = 0;  // the page, in points
  FigureBox plotArea;            // the frame of the curves
  std::vector<FigureItem> items;  // in the order they are painted
};

// The measures of the figure's font, in points, for a text at `size`
// points: what the layout needs to keep texts apart.
class FigureTextMeasure {
 public:
  virtual ~FigureTextMeasure() = default;
  virtual double Width(std::string_view utf8, double size, bool bold) = 0;
  virtual double Ascent(double size) = 0;
  virtual double Descent(double size) = 0;
};

// What the pass's figure shows beside its result.
struct FigureContent {
  std::string title;       // as typed (code page 437); empty for none
  std::string timePeriod;  // the time unit, for the axis title
  double axisMaximum = 0;  // the time axis's end typed by the user; 0 when scaled automatically
};

// The colour of group g (1 to 6), from the palette of Okabe and Ito that
// readers with a colour vision deficiency tell apart.
FigureColour FigureGroupColour(int g);

FigureDrawing BuildFigure(const AnalysisResult& result, const FigureContent& content,
                          const FigureSettings& settings, FigureTextMeasure& measure);
