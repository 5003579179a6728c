// The figure's layout. Every place is computed from the measured texts,
// from the outside in: the page's margins, then the title and legend at
// the top and the risk table and time axis at the bottom, and the curves'
// frame in what is left, so that no two texts can meet. The columns of
// the risk table are centred on the same coordinate as the ticks.
#include "plot/figure_layout.h"

#include <algorithm>
#include <cmath>

#include "base/case_table.h"
#include "base/real_types.h"
#include "console/cp437.h"
#include "estimation/analysis_result.h"
#include "plot/figure_scale.h"

namespace {

constexpr double PointsPerInch = 72;
constexpr double Margin = 8;
// Font sizes in points at full size: the texts of a small figure with many
// groups shrink, down to MinimumTextScale, to leave the curves room.
constexpr double FullTitleSize = 12;
constexpr double FullAxisTitleSize = 10;
constexpr double FullLabelSize = 9;  // ticks, legend, risk table, P-value
constexpr double MinimumTextScale = 0.6;
constexpr double TextScaleStep = 0.9;
constexpr double LeastFrameHeight = 72;  // an inch for the curves
constexpr double TickLength = 4;
constexpr double Gap = 4;         // between a text and what it labels
constexpr double ColumnGap = 8;   // the least room between two texts side by side
constexpr double RowSpacing = 1.25;  // a text row's height in lines of its font
constexpr double LegendLineLength = 20;
constexpr double CurveWidth = 1.5;
constexpr double AxisWidth = 0.75;
constexpr double MarkHalf = 3;   // half the span of a censoring "+"
constexpr double MarkWidth = 0.9;
constexpr double BandAlpha = 0.2;
constexpr double CornerInset = 6;  // the P-value's room from the frame
constexpr int MostIntervals = 7;   // 8 ticks
constexpr double DigitMiddle = 0.36;  // the middle of a digit above the baseline, in ems

constexpr FigureColour Black{0, 0, 0, 1};

// A line pattern each, so that a grey print still tells the curves apart
// (lengths on and off; none for a solid line). Constant data: nothing is
// allocated before the program can report a lack of memory.
struct LinePattern {
  int count;
  double lengths[6];
};
constexpr LinePattern kPatterns[MaxGroups] = {
    {0, {}}, {2, {6, 3}}, {2, {1.5, 2.5}}, {4, {7, 2.5, 1.5, 2.5}}, {2, {11, 4}}, {6, {6, 2, 1.5, 2, 1.5, 2}}};

std::vector<double> Dashes(int g) {
  const LinePattern& pattern = kPatterns[g - 1];
  return std::vector<double>(pattern.lengths, pattern.lengths + pattern.count);
}

double AsDouble(StoredReal value) { return static_cast<double>(ToLongDouble(value)); }

class Layout {
 public:
  Layout(const AnalysisResult& result, const FigureContent& content, const FigureSettings& settings,
         FigureTextMeasure& measure)
      : result_(result), content_(content), settings_(settings), measure_(measure) {}

  FigureDrawing Build();

 private:
  double PlaceAreas(double scale);
  double LineHeight(double size) { return measure_.Ascent(size) + measure_.Descent(size); }
  double RowHeight(double size) { return RowSpacing * LineHeight(size); }
  FigureText& AddText(std::string text, double x, double y, double size, FigureAnchor anchor,
                      FigureColour colour = Black, bool bold = false, bool vertical = false);
  FigurePath& AddPath(FigureRole role, std::vector<FigurePoint> points, FigureColour colour, double width);

  double TimeX(double time) const { return area_.left + time / axisEnd_ * (area_.right - area_.left); }
  double LevelY(double level) const { return area_.bottom - level * (area_.bottom - area_.top); }

  void ChooseTicks(double left, double right);
  double LegendRows(double left, double right, bool draw, double top);
  void DrawAxes();
  void DrawCurves();
  void DrawRiskTable(double top);
  void DrawPValue();
  std::vector<FigurePoint> StepPoints(const GroupEstimates& group) const;
  std::vector<FigurePoint> BandPoints(const GroupEstimates& group) const;
  std::vector<FigurePoint> CutAtAxisEnd(std::vector<FigurePoint> points) const;

  const AnalysisResult& result_;
  const FigureContent& content_;
  const FigureSettings& settings_;
  FigureTextMeasure& measure_;
  FigureDrawing drawing_;
  FigureBox area_;
  TimeTicks ticks_;
  double axisEnd_ = 1;
  std::vector<std::string> labels_;  // the groups' labels in UTF-8
  double widestCount_ = 0;
  double titleSize_ = FullTitleSize, axisTitleSize_ = FullAxisTitleSize, labelSize_ = FullLabelSize;
  double legendTop_ = 0, tableTop_ = 0;
};

FigureText& Layout::AddText(std::string text, double x, double y, double size, FigureAnchor anchor,
                            FigureColour colour, bool bold, bool vertical) {
  FigureText item;
  const double width = measure_.Width(text, size, bold);
  const double start = anchor == FigureAnchor::Left ? 0 : anchor == FigureAnchor::Centre ? width / 2 : width;
  item.text = std::move(text);
  item.x = x;
  item.y = y;
  item.size = size;
  item.bold = bold;
  item.vertical = vertical;
  item.anchor = anchor;
  item.colour = colour;
  if (vertical) {
    item.left = x - measure_.Ascent(size);
    item.right = x + measure_.Descent(size);
    item.bottom = y + start;
    item.top = item.bottom - width;
  } else {
    item.left = x - start;
    item.right = item.left + width;
    item.top = y - measure_.Ascent(size);
    item.bottom = y + measure_.Descent(size);
  }
  drawing_.items.emplace_back(std::move(item));
  return std::get<FigureText>(drawing_.items.back());
}

FigurePath& Layout::AddPath(FigureRole role, std::vector<FigurePoint> points, FigureColour colour, double width) {
  FigurePath path;
  path.role = role;
  path.points = std::move(points);
  path.colour = colour;
  path.width = width;
  drawing_.items.emplace_back(std::move(path));
  return std::get<FigurePath>(drawing_.items.back());
}

// As many ticks as the frame's width gives room for: each label and each
// count of the risk table has its column, with room between them.
void Layout::ChooseTicks(double left, double right) {
  const double maximum = content_.axisMaximum > 0 ? content_.axisMaximum : AsDouble(result_.largestTime);
  for (int intervals = MostIntervals;; --intervals) {
    ticks_ = RoundTimeTicks(maximum, intervals);
    double widest = widestCount_;
    for (std::size_t i = 0; i < ticks_.values.size(); ++i) {
      widest = std::max(widest, measure_.Width(TickLabel(ticks_, static_cast<int>(i)), labelSize_, false));
    }
    const double spacing = (right - left) / static_cast<double>(ticks_.values.size() - 1);
    if (spacing >= widest + ColumnGap || intervals == 1) break;
  }
  axisEnd_ = ticks_.values.back();
}

// The legend's entries, a line in the group's pattern and its label, in
// rows centred over the frame; the number of rows it takes.
double Layout::LegendRows(double left, double right, bool draw, double top) {
  const double gap = 2 * ColumnGap;
  std::vector<std::vector<int>> rows(1);
  double rowWidth = 0;
  std::vector<double> widths;
  for (std::size_t k = 0; k < labels_.size(); ++k) {
    const double width = LegendLineLength + Gap + measure_.Width(labels_[k], labelSize_, false);
    widths.push_back(width);
    const double needed = rows.back().empty() ? width : rowWidth + gap + width;
    if (!rows.back().empty() && needed > right - left) {
      rows.emplace_back();
      rowWidth = width;
    } else {
      rowWidth = needed;
    }
    rows.back().push_back(static_cast<int>(k));
  }
  if (!draw) return static_cast<double>(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    double total = 0;
    for (int k : rows[r]) total += widths[static_cast<std::size_t>(k)] + (total > 0 ? gap : 0);
    double x = (left + right - total) / 2;
    const double baseline = top + static_cast<double>(r) * RowHeight(labelSize_) + measure_.Ascent(labelSize_);
    const double middle = baseline - DigitMiddle * labelSize_;
    for (int k : rows[r]) {
      FigurePath& line =
          AddPath(FigureRole::LegendLine, {{x, middle}, {x + LegendLineLength, middle}}, FigureGroupColour(k + 1),
                  CurveWidth);
      line.dashes = Dashes(k + 1);
      line.group = k + 1;
      AddText(labels_[static_cast<std::size_t>(k)], x + LegendLineLength + Gap, baseline, labelSize_,
              FigureAnchor::Left);
      x += widths[static_cast<std::size_t>(k)] + gap;
    }
  }
  return static_cast<double>(rows.size());
}

void Layout::DrawAxes() {
  AddPath(FigureRole::Axis, {{area_.left, area_.top}, {area_.left, area_.bottom}, {area_.right, area_.bottom}},
          Black, AxisWidth);
  const double labelBaseline = area_.bottom + TickLength + Gap + measure_.Ascent(labelSize_);
  for (std::size_t i = 0; i < ticks_.values.size(); ++i) {
    const double x = TimeX(ticks_.values[i]);
    AddPath(FigureRole::Axis, {{x, area_.bottom}, {x, area_.bottom + TickLength}}, Black, AxisWidth);
    AddText(TickLabel(ticks_, static_cast<int>(i)), x, labelBaseline, labelSize_, FigureAnchor::Centre);
  }
  const std::string period = Cp437ToUtf8(content_.timePeriod);
  AddText(period.empty() ? "Time" : "Time (" + period + ")", (area_.left + area_.right) / 2,
          labelBaseline + measure_.Descent(labelSize_) + Gap + measure_.Ascent(axisTitleSize_), axisTitleSize_,
          FigureAnchor::Centre);
  static const char* const kLevels[] = {"0.00", "0.25", "0.50", "0.75", "1.00"};
  for (int k = 0; k <= 4; ++k) {
    const double y = LevelY(k / 4.0);
    AddPath(FigureRole::Axis, {{area_.left - TickLength, y}, {area_.left, y}}, Black, AxisWidth);
    // Centred on the tick by the digits' middle, not the font's.
    AddText(kLevels[k], area_.left - TickLength - Gap, y + DigitMiddle * labelSize_, labelSize_, FigureAnchor::Right);
  }
  AddText("Survival probability", Margin + measure_.Ascent(axisTitleSize_), (area_.top + area_.bottom) / 2,
          axisTitleSize_, FigureAnchor::Centre, Black, false, true);
}

// The points beyond the axis's end are left out, the curve ending on it.
std::vector<FigurePoint> Layout::CutAtAxisEnd(std::vector<FigurePoint> points) const {
  const double end = area_.right;
  std::vector<FigurePoint> cut;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (points[i].x <= end) {
      cut.push_back(points[i]);
    } else {
      if (!cut.empty() && cut.back().x < end) cut.push_back({end, cut.back().y});
      break;
    }
  }
  return cut;
}

// From (0, 1): a horizontal stretch to each new time, then its drop; the
// last stretch runs to the group's last time, censored or not.
std::vector<FigurePoint> Layout::StepPoints(const GroupEstimates& group) const {
  std::vector<FigurePoint> points{{TimeX(0), LevelY(1)}};
  double level = 1;
  for (const ProductLimitRow& row : group.productLimit.rows) {
    const double x = TimeX(AsDouble(row.time));
    const double next = AsDouble(row.survival);
    if (points.back().x != x) points.push_back({x, LevelY(level)});
    if (next != level) points.push_back({x, LevelY(next)});
    level = next;
  }
  return CutAtAxisEnd(std::move(points));
}

// The band as one area: along the upper limits out to the last time, back
// along the lower ones. Where S is 0 the band closes at 0.
std::vector<FigurePoint> Layout::BandPoints(const GroupEstimates& group) const {
  if (group.steps.empty() || group.productLimit.rows.empty()) return {};
  const double lastTime = AsDouble(group.productLimit.rows.back().time);
  std::vector<double> times, lows, highs;
  for (const SurvivalStep& step : group.steps) {
    times.push_back(AsDouble(step.time));
    lows.push_back(step.hasInterval ? step.confLow : 0);
    highs.push_back(step.hasInterval ? step.confHigh : 0);
  }
  std::vector<FigurePoint> upper{{0, 1}}, lower{{0, 1}};
  double high = 1, low = 1;
  for (std::size_t i = 0; i < times.size(); ++i) {
    upper.push_back({times[i], high});
    upper.push_back({times[i], highs[i]});
    lower.push_back({times[i], low});
    lower.push_back({times[i], lows[i]});
    high = highs[i];
    low = lows[i];
  }
  upper.push_back({std::max(lastTime, times.back()), high});
  lower.push_back({std::max(lastTime, times.back()), low});
  std::vector<FigurePoint> area;
  const double end = axisEnd_;
  // Each limit cut at the axis's end, in time units, before the pixels.
  auto cut = [end](std::vector<FigurePoint> line) {
    std::vector<FigurePoint> kept;
    for (const FigurePoint& point : line) {
      if (point.x <= end) {
        kept.push_back(point);
      } else {
        if (kept.back().x < end) kept.push_back({end, kept.back().y});
        break;
      }
    }
    return kept;
  };
  for (const FigurePoint& point : cut(upper)) area.push_back({TimeX(point.x), LevelY(point.y)});
  const std::vector<FigurePoint> back = cut(lower);
  for (auto it = back.rbegin(); it != back.rend(); ++it) area.push_back({TimeX(it->x), LevelY(it->y)});
  return area;
}

void Layout::DrawCurves() {
  if (settings_.confidenceBands) {
    for (std::size_t k = 0; k < result_.groups.size(); ++k) {
      FigureColour colour = FigureGroupColour(static_cast<int>(k) + 1);
      colour.alpha = BandAlpha;
      std::vector<FigurePoint> area = BandPoints(result_.groups[k]);
      if (area.size() < 3) continue;
      FigurePath& band = AddPath(FigureRole::Band, std::move(area), colour, 0);
      band.filled = true;
      band.group = static_cast<int>(k) + 1;
    }
  }
  for (std::size_t k = 0; k < result_.groups.size(); ++k) {
    const int g = static_cast<int>(k) + 1;
    FigurePath& curve = AddPath(FigureRole::Curve, StepPoints(result_.groups[k]), FigureGroupColour(g), CurveWidth);
    curve.dashes = Dashes(g);
    curve.group = g;
  }
  for (std::size_t k = 0; k < result_.groups.size(); ++k) {
    const int g = static_cast<int>(k) + 1;
    for (const ProductLimitRow& row : result_.groups[k].productLimit.rows) {
      if (!row.censored || AsDouble(row.time) > axisEnd_) continue;
      const double x = TimeX(AsDouble(row.time)), y = LevelY(AsDouble(row.survival));
      // One path a mark: the horizontal stroke, then the vertical one.
      FigurePath& mark = AddPath(FigureRole::CensorMark,
                                 {{x - MarkHalf, y}, {x + MarkHalf, y}, {x, y - MarkHalf}, {x, y + MarkHalf}},
                                 FigureGroupColour(g), MarkWidth);
      mark.strokes = true;
      mark.group = g;
    }
  }
}

void Layout::DrawRiskTable(double top) {
  const double row = RowHeight(labelSize_);
  double baseline = top + measure_.Ascent(labelSize_);
  AddText("Number at risk", Margin, baseline, labelSize_, FigureAnchor::Left, Black, true);
  for (std::size_t k = 0; k < result_.groups.size(); ++k) {
    baseline += row;
    AddText(labels_[k], Margin, baseline, labelSize_, FigureAnchor::Left, FigureGroupColour(static_cast<int>(k) + 1));
    const std::vector<int> counts = CasesAtRisk(result_.groups[k].productLimit.rows, ticks_.values);
    for (std::size_t i = 0; i < counts.size(); ++i) {
      AddText(std::to_string(counts[i]), TimeX(ticks_.values[i]), baseline, labelSize_, FigureAnchor::Centre);
    }
  }
}

bool SegmentMeetsBox(FigurePoint a, FigurePoint b, const FigureBox& box) {
  // Liang-Barsky: the part of the segment inside the box, if any.
  double t0 = 0, t1 = 1;
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {a.x - box.left, box.right - a.x, a.y - box.top, box.bottom - a.y};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  return true;
}

bool PointInArea(FigurePoint point, const std::vector<FigurePoint>& area) {
  bool inside = false;
  for (std::size_t i = 0, j = area.size() - 1; i < area.size(); j = i++) {
    if ((area[i].y > point.y) != (area[j].y > point.y) &&
        point.x < (area[j].x - area[i].x) * (point.y - area[i].y) / (area[j].y - area[i].y) + area[i].x) {
      inside = !inside;
    }
  }
  return inside;
}

// How many of the curves' strokes, marks and bands a box meets.
int Crossings(const std::vector<FigureItem>& items, const FigureBox& box) {
  int count = 0;
  for (const FigureItem& item : items) {
    const FigurePath* path = std::get_if<FigurePath>(&item);
    if (!path || (path->role != FigureRole::Curve && path->role != FigureRole::CensorMark &&
                  path->role != FigureRole::Band)) {
      continue;
    }
    const std::vector<FigurePoint>& p = path->points;
    const std::size_t step = path->strokes ? 2 : 1;
    for (std::size_t i = 0; i + 1 < p.size(); i += step) count += SegmentMeetsBox(p[i], p[i + 1], box) ? 1 : 0;
    if (path->filled && PointInArea({(box.left + box.right) / 2, (box.top + box.bottom) / 2}, p)) ++count;
  }
  return count;
}

// In the first corner of the frame that the curves leave free; where none
// is, in the one they cross least, on a white backing.
void Layout::DrawPValue() {
  if (!result_.hasTests || result_.tests.kSample.empty()) return;
  const TestStatisticResult& logRank = result_.tests.LogRank();
  if (!logRank.computed || logRank.singular) return;
  const std::string text = LogRankPText(static_cast<double>(ToLongDouble(logRank.pValue)));
  const double width = measure_.Width(text, labelSize_, false);
  const double ascent = measure_.Ascent(labelSize_), descent = measure_.Descent(labelSize_);
  const double leftX = area_.left + CornerInset, rightX = area_.right - CornerInset - width;
  const double topY = area_.top + CornerInset, bottomY = area_.bottom - CornerInset - ascent - descent;
  const FigurePoint corners[] = {{leftX, bottomY}, {rightX, topY}, {rightX, bottomY}, {leftX, topY}};
  int best = 0, fewest = -1;
  for (int c = 0; c < 4; ++c) {
    const FigureBox box{corners[c].x - 2, corners[c].y - 2, corners[c].x + width + 2,
                        corners[c].y + ascent + descent + 2};
    const int crossings = Crossings(drawing_.items, box);
    if (fewest < 0 || crossings < fewest) {
      fewest = crossings;
      best = c;
    }
    if (crossings == 0) break;
  }
  const FigurePoint at = corners[best];
  if (fewest > 0) {
    FigurePath& backing =
        AddPath(FigureRole::Backing,
                {{at.x - 2, at.y - 2}, {at.x + width + 2, at.y - 2}, {at.x + width + 2, at.y + ascent + descent + 2},
                 {at.x - 2, at.y + ascent + descent + 2}},
                {1, 1, 1, 0.85}, 0);
    backing.filled = true;
  }
  AddText(text, at.x, at.y + ascent, labelSize_, FigureAnchor::Left);
}

// The frame's place for texts at `scale` of their full size; the height
// left for the curves.
double Layout::PlaceAreas(double scale) {
  titleSize_ = FullTitleSize * scale;
  axisTitleSize_ = FullAxisTitleSize * scale;
  labelSize_ = FullLabelSize * scale;
  double countWidth = 0, labelWidth = 0;
  for (std::size_t k = 0; k < result_.groups.size(); ++k) {
    labelWidth = std::max(labelWidth, measure_.Width(labels_[k], labelSize_, false));
    countWidth = std::max(countWidth, measure_.Width(std::to_string(result_.groups[k].productLimit.rows.size()),
                                                     labelSize_, false));
  }
  labelWidth = std::max(labelWidth, measure_.Width("Number at risk", labelSize_, true) - countWidth / 2 - ColumnGap);
  widestCount_ = countWidth;

  // Across: the survival axis's title and labels, or the risk table's
  // labels with half the first column, whichever is wider.
  const double levelLabels = measure_.Width("0.00", labelSize_, false);
  area_.left = std::max(Margin + LineHeight(axisTitleSize_) + Gap + levelLabels + Gap + TickLength,
                        Margin + labelWidth + ColumnGap + countWidth / 2);
  area_.right = drawing_.width - Margin - countWidth / 2;
  ChooseTicks(area_.left, area_.right);
  const double lastLabel = measure_.Width(TickLabel(ticks_, static_cast<int>(ticks_.values.size()) - 1),
                                          labelSize_, false);
  if (lastLabel > countWidth) {
    area_.right = drawing_.width - Margin - lastLabel / 2;
    ChooseTicks(area_.left, area_.right);
  }

  // Down from the top: the title (narrowed to the page) and the legend.
  double top = Margin;
  if (!content_.title.empty()) {
    const double width = measure_.Width(Cp437ToUtf8(content_.title), titleSize_, true);
    if (width > drawing_.width - 2 * Margin) titleSize_ *= (drawing_.width - 2 * Margin) / width;
    top += LineHeight(titleSize_) + Gap;
  }
  legendTop_ = top;
  top += LegendRows(area_.left, area_.right, false, 0) * RowHeight(labelSize_) + Gap;
  area_.top = top + MarkHalf;

  // Up from the bottom: the risk table, the time axis's title, its labels.
  const double table = LineHeight(labelSize_) + static_cast<double>(result_.groups.size()) * RowHeight(labelSize_);
  tableTop_ = drawing_.height - Margin - table;
  area_.bottom =
      tableTop_ - 2 * Gap - LineHeight(axisTitleSize_) - Gap - LineHeight(labelSize_) - Gap - TickLength;
  return area_.bottom - area_.top;
}

FigureDrawing Layout::Build() {
  drawing_.width = settings_.widthInches * PointsPerInch;
  drawing_.height = settings_.heightInches * PointsPerInch;
  for (const GroupEstimates& group : result_.groups) labels_.push_back(Cp437ToUtf8(group.label));
  for (double scale = 1; PlaceAreas(scale) < LeastFrameHeight && scale * TextScaleStep >= MinimumTextScale;) {
    scale *= TextScaleStep;
  }
  area_.bottom = std::max(area_.bottom, area_.top + 1);
  drawing_.plotArea = area_;

  if (!content_.title.empty()) {
    AddText(Cp437ToUtf8(content_.title), drawing_.width / 2, Margin + measure_.Ascent(titleSize_), titleSize_,
            FigureAnchor::Centre, Black, true);
  }
  LegendRows(area_.left, area_.right, true, legendTop_);
  DrawCurves();
  DrawAxes();
  DrawRiskTable(tableTop_);
  DrawPValue();
  return drawing_;
}

}  // namespace

FigureColour FigureGroupColour(int g) {
  // Blue, vermillion, bluish green, reddish purple, orange and sky blue:
  // black is the texts' and yellow reads badly on white.
  static constexpr FigureColour kPalette[MaxGroups] = {
      {0x00 / 255.0, 0x72 / 255.0, 0xB2 / 255.0, 1}, {0xD5 / 255.0, 0x5E / 255.0, 0x00 / 255.0, 1},
      {0x00 / 255.0, 0x9E / 255.0, 0x73 / 255.0, 1}, {0xCC / 255.0, 0x79 / 255.0, 0xA7 / 255.0, 1},
      {0xE6 / 255.0, 0x9F / 255.0, 0x00 / 255.0, 1}, {0x56 / 255.0, 0xB4 / 255.0, 0xE9 / 255.0, 1}};
  return kPalette[std::clamp(g, 1, MaxGroups) - 1];
}

FigureDrawing BuildFigure(const AnalysisResult& result, const FigureContent& content,
                          const FigureSettings& settings, FigureTextMeasure& measure) {
  return Layout(result, content, settings, measure).Build();
}
