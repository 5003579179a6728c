// Drawing on the plot's pixels: Bresenham lines, midpoint circles and the
// 8 x 8 font, clipped to the viewport.
#include "plot/canvas.h"

#include <algorithm>
#include <cstdlib>

#include "plot/font8x8.h"

Canvas::Canvas() : pixels_(Width * Height, 0) {}

void Canvas::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
  texts_.clear();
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
  return pixels_[y * Width + x];
}

void Canvas::PutPixel(int x, int y, std::uint8_t kind) {
  x += viewLeft_;
  y += viewTop_;
  if (clip_ && (x < viewLeft_ || x > viewRight_ || y < viewTop_ || y > viewBottom_)) return;
  if (x < 0 || x >= Width || y < 0 || y >= Height) return;
  pixels_[y * Width + x] |= kind;
}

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
  if (horizontal_ == HorizontalJustify::Centre) left = x - (width - 1) / 2;
  if (horizontal_ == HorizontalJustify::Right) left = x - width + 1;
  if (vertical_ == VerticalJustify::Centre) top = y - (height - 1) / 2;
  if (vertical_ == VerticalJustify::Bottom) top = y - height + 1;
  texts_.push_back({left + viewLeft_, top + viewTop_, direction_, std::string(text)});
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int step = static_cast<int>(i) * cell;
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
      if (!(rows[r] & (0x80 >> c))) continue;
      for (int dy = 0; dy < size; ++dy) {
        for (int dx = 0; dx < size; ++dx) {
          int gx = c * size + dx, gy = r * size + dy;
          if (vertical) PutPixel(left + gy, top + last - gx, Text);
          else PutPixel(left + gx, top + gy, Text);
        }
      }
    }
  }
}

void Canvas::Rectangle(int left, int top, int right, int bottom) {
  Line(left, top, right, top);
  Line(right, top, right, bottom);
  Line(right, bottom, left, bottom);
  Line(left, bottom, left, top);
}

// Bresenham's choice: in each step along the longer axis the pixel nearest
// the true line; a tie goes toward the nearer end, so that a line is the
// same drawn from either end and mirrored strokes are mirror images.
void Canvas::Line(int x1, int y1, int x2, int y2) {
  const int dx = x2 - x1, dy = y2 - y1;
  const bool alongX = std::abs(dx) >= std::abs(dy);
  const int steps = alongX ? std::abs(dx) : std::abs(dy);
  const int major = alongX ? (dx < 0 ? -1 : 1) : (dy < 0 ? -1 : 1);
  const int minorSpan = alongX ? std::abs(dy) : std::abs(dx);
  const int minor = alongX ? (dy < 0 ? -1 : 1) : (dx < 0 ? -1 : 1);
  for (int i = 0; i <= steps; ++i) {
    int offset = 0;
    if (steps > 0) {
      const long scaled = static_cast<long>(i) * minorSpan;
      offset = static_cast<int>(scaled / steps);
      const long twiceRest = 2 * (scaled % steps);
      if (twiceRest > steps || (twiceRest == steps && 2 * i > steps)) ++offset;
    }
    if (alongX) PutPixel(x1 + major * i, y1 + minor * offset, Stroke);
    else PutPixel(x1 + minor * offset, y1 + major * i, Stroke);
  }
}

// Square pixels: the circle is not stretched for the screen's aspect.
void Canvas::Circle(int x, int y, int radius) {
  int px = 0, py = radius;
  int decision = 1 - radius;
  while (px <= py) {
    for (auto [ox, oy] : {std::pair{px, py}, std::pair{py, px}}) {
      PutPixel(x + ox, y + oy, Stroke);
      PutPixel(x - ox, y + oy, Stroke);
      PutPixel(x + ox, y - oy, Stroke);
      PutPixel(x - ox, y - oy, Stroke);
    }
    if (decision < 0) {
      decision += 2 * px + 3;
    } else {
      decision += 2 * (px - py) + 5;
      --py;
    }
    ++px;
  }
}
