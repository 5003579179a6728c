// The graphics screen of the plot: 640 x 200 pixels on which the graphics
// operations draw, with the texts remembered by their place so that a
// rendering in character cells can write them as characters. It knows
// nothing of what shows it (graphics_screen.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "plot/graphics_device.h"

// A text as drawn: its box's top left corner in screen pixels.
struct PlacedText {
  int left = 0;
  int top = 0;
  TextDirection direction = TextDirection::Horizontal;
  std::string text;
};

class Canvas {
 public:
  static constexpr int Width = 640;
  static constexpr int Height = 200;
  // What set a pixel: strokes (lines, circles, rectangles) or text.
  static constexpr std::uint8_t Stroke = 1;
  static constexpr std::uint8_t Text = 2;

  Canvas();

  // The drawing operations of GraphicsDevice, in the same coordinates.
  void SetViewport(int left, int top, int right, int bottom, bool clip);
  void SetTextJustify(HorizontalJustify horizontal, VerticalJustify vertical);
  void SetTextStyle(int font, TextDirection direction, int size);
  void OutTextXY(int x, int y, std::string_view text);
  void Rectangle(int left, int top, int right, int bottom);
  void Line(int x1, int y1, int x2, int y2);
  void Circle(int x, int y, int radius);

  // The picture: what set the pixel at (x, y) of the screen, 0 for none
  // and for points off the screen.
  std::uint8_t PixelKind(int x, int y) const;
  bool Pixel(int x, int y) const { return PixelKind(x, y) != 0; }
  const std::vector<PlacedText>& Texts() const { return texts_; }
  // An empty screen and the drawing settings of a fresh start.
  void Clear();

 private:
  void PutPixel(int x, int y, std::uint8_t kind);
  void DrawGlyph(unsigned char character, int left, int top, bool vertical);

  std::vector<std::uint8_t> pixels_;
  std::vector<PlacedText> texts_;
  int viewLeft_ = 0, viewTop_ = 0, viewRight_ = Width - 1, viewBottom_ = Height - 1;
  bool clip_ = true;
  HorizontalJustify horizontal_ = HorizontalJustify::Left;
  VerticalJustify vertical_ = VerticalJustify::Top;
  TextDirection direction_ = TextDirection::Horizontal;
  int textSize_ = 1;
};
