// Drawing on the plot's pixels: Bresenham lines, midpoint circles and the
// 8 x 8 font, clipped to the viewport, each operation also kept as drawn
// (unclipped: the plot's viewport is the whole screen).
#include "plot/canvas.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "plot/font8x8.h"

// Public drawing calls run along two paths. Record keeps the operation with its points in screen
// coordinates, while the pixel path carries viewport-relative coordinates down to PutPixel, which
// adds the viewport's origin, clips and stores. Strokes reach it through StrokePixel, which marks
// them as a symbol's between BeginSymbol and EndSymbol; glyphs go to it directly. The current
// colour, viewport and text settings affect only what is drawn after they are set.
Canvas::Canvas() : pixels_(Width * Height, 0) {}

// The choice made with KeepSymbolStrokes is not reset here, so it outlives the clearing.
void Canvas::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  texts_.clear();
  symbols_.clear();
  operations_.clear();
  colour_ = DefaultColour;
  symbol_ = -1;
  current_ = {};
  extending_ = false;
  viewLeft_ = 0;
  viewTop_ = 0;
  viewRight_ = Width - 1;
  viewBottom_ = Height - 1;
  clip_ = true;
  horizontal_ = HorizontalJustify::Left;
  vertical_ = VerticalJustify::Top;
  direction_ = TextDirection::Horizontal;
  textSize_ = 1;
}

std::uint8_t Canvas::PixelKind(int x, int y) const {
  if (x < 0 || x >= Width || y < 0 || y >= Height) return 0;
  // The low three bits hold the kinds and the high four the colour: 0xF1 is a stroke in colour 15.
  return pixels_[y * Width + x] & KindBits;
}

int Canvas::PixelColour(int x, int y) const {
  if (x < 0 || x >= Width || y < 0 || y >= Height) return 0;
  // A result of 0 is also what an unset pixel or one drawn in colour 0 gives; PixelKind tells
  // these apart.
  return pixels_[y * Width + x] >> ColourShift;
}

void Canvas::PutPixel(int x, int y, std::uint8_t kind) {
  x += viewLeft_;
  y += viewTop_;
  if (clip_ && (x < viewLeft_ || x > viewRight_ || y < viewTop_ || y > viewBottom_)) return;
  // Needed even with clipping on, because SetViewport accepts edges beyond the screen and the
  // index below must stay within pixels_.
  if (x < 0 || x >= Width || y < 0 || y >= Height) return;
  std::uint8_t& pixel = pixels_[y * Width + x];
  // Kinds accumulate but the colour is replaced: a stroke in colour 2 (0x21) overdrawn by text in
  // colour 4 becomes 0x43.
  pixel = static_cast<std::uint8_t>((pixel & KindBits) | kind | colour_ << ColourShift);
}

void Canvas::StrokePixel(int x, int y) { PutPixel(x, y, symbol_ >= 0 ? Symbol : Stroke); }

DrawnOperation& Canvas::Record(DrawnOperation::Kind kind, CanvasPoints points) {
  // A new operation ends a run of LineTo calls; LineTo sets the flag again once it has drawn.
  extending_ = false;
  if (symbol_ >= 0 && !keepSymbolStrokes_) {
    // Callers write the radius or text index through the returned reference, so an operation that
    // is not kept still needs somewhere to put them; it is overwritten by the next one.
    unkept_ = DrawnOperation{};
    return unkept_;
  }
  DrawnOperation operation;
  operation.kind = kind;
  operation.colour = static_cast<std::uint8_t>(colour_);
  operation.symbol = symbol_;
  operation.points = std::move(points);
  operations_.push_back(std::move(operation));
  return operations_.back();
}

// Four bits are all a pixel has for its colour, so larger numbers wrap: 18 becomes 2.
void Canvas::SetDrawingColour(int colour) { colour_ = colour & 0x0F; }

void Canvas::BeginSymbol(int x, int y, int shape) {
  // The colour is taken now, so a later SetDrawingColour changes the symbol's strokes but not its
  // entry here.
  symbols_.push_back({OnScreen(x, y), shape, colour_});
  symbol_ = static_cast<int>(symbols_.size()) - 1;
}

void Canvas::EndSymbol() { symbol_ = -1; }

void Canvas::SetViewport(int left, int top, int right, int bottom, bool clip) {
  viewLeft_ = left;
  viewTop_ = top;
  viewRight_ = right;
  viewBottom_ = bottom;
  clip_ = clip;
}

void Canvas::SetTextJustify(HorizontalJustify horizontal, VerticalJustify vertical) {
  horizontal_ = horizontal;
  vertical_ = vertical;
}

void Canvas::SetTextStyle(int /*font*/, TextDirection direction, int size) {
  direction_ = direction;
  // A size below 1 would give cells without extent and glyphs without pixels.
  textSize_ = size < 1 ? 1 : size;
}

// A centred box of an even extent has the lower of its two middle pixels
// on the point: the glyphs' middle column and row (3) fall on it.
void Canvas::OutTextXY(int x, int y, std::string_view text) {
  const int cell = GlyphSize * textSize_;
  const int length = static_cast<int>(text.size()) * cell;
  const bool vertical = direction_ == TextDirection::Vertical;
  const int width = vertical ? cell : length;
  const int height = vertical ? length : cell;
  int left = x, top = y;
  // Three characters at size 1 are 24 pixels wide: centred on x = 100 they cover 89 to 112, and
  // right-justified 77 to 100.
  if (horizontal_ == HorizontalJustify::Centre) left = x - (width - 1) / 2;
  if (horizontal_ == HorizontalJustify::Right) left = x - width + 1;
  if (vertical_ == VerticalJustify::Centre) top = y - (height - 1) / 2;
  if (vertical_ == VerticalJustify::Bottom) top = y - height + 1;
  texts_.push_back({left + viewLeft_, top + viewTop_, direction_, std::string(text), colour_});
  // The text must already be in texts_, since its index is taken from the size.
  Record(DrawnOperation::Kind::Text, {}).text = static_cast<int>(texts_.size()) - 1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int step = static_cast<int>(i) * cell;
    // The first character goes lowest: two at size 1 with top 0 start at rows 8 and 0.
    if (vertical) DrawGlyph(static_cast<unsigned char>(text[i]), left, top + height - step - cell, true);
    else DrawGlyph(static_cast<unsigned char>(text[i]), left + step, top, false);
  }
}

// A vertical glyph is turned a quarter left: its top faces the left and
// it reads from the bottom upwards.
void Canvas::DrawGlyph(unsigned char character, int left, int top, bool vertical) {
  const std::uint8_t* rows = GlyphRows(character);
  const int size = textSize_;
  const int last = GlyphSize * size - 1;
  for (int r = 0; r < GlyphSize; ++r) {
    for (int c = 0; c < GlyphSize; ++c) {
      // The highest bit of a row is its leftmost pixel.
      if (!(rows[r] & (0x80 >> c))) continue;
      for (int dy = 0; dy < size; ++dy) {
        for (int dx = 0; dx < size; ++dx) {
          int gx = c * size + dx, gy = r * size + dy;
          // At size 1 the glyph's upper left pixel lands at the box's lower left (top + 7), and
          // its upper right one at the upper left.
          if (vertical) PutPixel(left + gy, top + last - gx, Text);
          else PutPixel(left + gx, top + gy, Text);
        }
      }
    }
  }
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  Record(DrawnOperation::Kind::Rectangle, {OnScreen(left, top), OnScreen(right, bottom)});
  // Neighbouring sides share a corner pixel; setting it twice in the same kind and colour changes
  // nothing. The corners may come in either order.
  DrawLinePixels(left, top, right, top);
  DrawLinePixels(right, top, right, bottom);
  DrawLinePixels(right, bottom, left, bottom);
  DrawLinePixels(left, bottom, left, top);
}

void Canvas::Line(int x1, int y1, int x2, int y2) {
  Record(DrawnOperation::Kind::Line, {OnScreen(x1, y1), OnScreen(x2, y2)});
  DrawLinePixels(x1, y1, x2, y2);
}

void Canvas::MoveTo(int x, int y) {
  current_ = {x, y};
  extending_ = false;
}

void Canvas::LineTo(int x, int y) {
  // The test for an empty list guards back(): the flag can be set with nothing recorded when
  // symbol strokes are not kept. A change of colour starts a new operation, since each has a
  // single colour.
  const bool extend = extending_ && !operations_.empty() && operations_.back().colour == colour_ &&
                      operations_.back().symbol == symbol_;
  if (extend) operations_.back().points.push_back(OnScreen(x, y));
  else Record(DrawnOperation::Kind::Polyline, {OnScreen(current_.x, current_.y), OnScreen(x, y)});
  // Drawn before current_ moves, as it is the line's start. MoveTo(0, 0), LineTo(10, 0) and
  // LineTo(10, 5) leave one Polyline of three points.
  DrawLinePixels(current_.x, current_.y, x, y);
  current_ = {x, y};
  extending_ = true;
}

// Bresenham's choice: in each step along the longer axis the pixel nearest
// the true line; a tie goes toward the nearer end, so that a line is the
// same drawn from either end and mirrored strokes are mirror images.
void Canvas::DrawLinePixels(int x1, int y1, int x2, int y2) {
  const int dx = x2 - x1, dy = y2 - y1;
  const bool alongX = std::abs(dx) >= std::abs(dy);
  const int steps = alongX ? std::abs(dx) : std::abs(dy);
  const int major = alongX ? (dx < 0 ? -1 : 1) : (dy < 0 ? -1 : 1);
  const int minorSpan = alongX ? std::abs(dy) : std::abs(dx);
  const int minor = alongX ? (dy < 0 ? -1 : 1) : (dx < 0 ? -1 : 1);
  for (int i = 0; i <= steps; ++i) {
    int offset = 0;
    // A line whose ends coincide has no steps: it skips the division and sets its one pixel.
    if (steps > 0) {
      const long scaled = static_cast<long>(i) * minorSpan;
      offset = static_cast<int>(scaled / steps);
      const long twiceRest = 2 * (scaled % steps);
      // Rounds i * minorSpan / steps to the nearest whole pixel. For 4 along and 2 across the
      // offsets are 0, 0, 1, 2, 2: the tie at i = 1 stays down and the one at i = 3 goes up.
      if (twiceRest > steps || (twiceRest == steps && 2 * i > steps)) ++offset;
    }
    if (alongX) StrokePixel(x1 + major * i, y1 + minor * offset);
    else StrokePixel(x1 + minor * offset, y1 + major * i);
  }
}

// Square pixels: the circle is not stretched for the screen's aspect.
void Canvas::Circle(int x, int y, int radius) {
  Record(DrawnOperation::Kind::Circle, {OnScreen(x, y)}).radius = static_cast<std::int16_t>(radius);
  int px = 0, py = radius;
  int decision = 1 - radius;
  // Walks one eighth of the circle and mirrors it into the others. Radius 3 visits (0, 3), (1, 3)
  // and (2, 2); radius 0 sets the centre, and a negative radius sets no pixel.
  while (px <= py) {
    for (auto [ox, oy] : {std::pair{px, py}, std::pair{py, px}}) {
      StrokePixel(x + ox, y + oy);
      StrokePixel(x - ox, y + oy);
      StrokePixel(x + ox, y - oy);
      StrokePixel(x - ox, y - oy);
    }
    // A negative value means the midpoint between the two candidate pixels lies inside the circle,
    // so py stays; otherwise it steps inwards.
    if (decision < 0) {
      decision += 2 * px + 3;
    } else {
      decision += 2 * (px - py) + 5;
      --py;
    }
    ++px;
  }
}
