// The graphics screen of the plot: 640 x 200 pixels on which the graphics
// operations draw, with the texts remembered by their place so that a
// rendering in character cells can write them as characters. The canvas
// is shown through the display that its start chose (picture_display.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "plot/graphics_device.h"

class PictureDisplay;

// A text as drawn: its box's top left corner in screen pixels.
struct PlacedText {
  int left = 0;
  int top = 0;
  TextDirection direction = TextDirection::Horizontal;
  std::string text;
};

class Canvas : public GraphicsDevice {
 public:
  static constexpr int Width = 640;
  static constexpr int Height = 200;
  // What set a pixel: strokes (lines, circles, rectangles) or text.
  static constexpr std::uint8_t Stroke = 1;
  static constexpr std::uint8_t Text = 2;

  Canvas();
  ~Canvas() override;

  void Detect(int& driver, int& mode) override;
  int Register(int driver) override;
  void Start(int driver, int mode) override;
  int Result() const override { return result_; }
  std::string ErrorText(int code) const override;
  int MaxX() const override { return Width - 1; }
  int MaxY() const override { return Height - 1; }

  void SetViewport(int left, int top, int right, int bottom, bool clip) override;
  void SetTextJustify(HorizontalJustify horizontal, VerticalJustify vertical) override;
  void SetTextStyle(int font, TextDirection direction, int size) override;
  void OutTextXY(int x, int y, std::string_view text) override;
  void Rectangle(int left, int top, int right, int bottom) override;
  void Line(int x1, int y1, int x2, int y2) override;
  void Circle(int x, int y, int radius) override;

  void Show() override;
  void WaitForKey() override;
  void Close() override;

  // The picture: what set the pixel at (x, y) of the screen, 0 for none
  // and for points off the screen.
  std::uint8_t PixelKind(int x, int y) const;
  bool Pixel(int x, int y) const { return PixelKind(x, y) != 0; }
  const std::vector<PlacedText>& Texts() const { return texts_; }
  // The driver the last start used (GraphicsDriver), None before any.
  int Driver() const { return driver_; }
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

  int result_ = GraphicsResult::NotStarted;
  int detectedReason_ = GraphicsResult::NotDetected;
  int probedDriver_ = GraphicsDriver::None;  // found usable by the detection
  std::string detail_;  // what the failing part said, for the error text
  int driver_ = GraphicsDriver::None;
  std::unique_ptr<PictureDisplay> display_;
};

// The program's one graphics screen.
Canvas& PlotCanvas();
