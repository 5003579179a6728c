// The graphics screen of the plot: 640 x 200 pixels, each with what set it
// and its colour, on which the graphics operations draw. The operations
// themselves are kept too, in the order they were drawn, so that the
// renderings that are not pixels can redraw them: the cells write texts
// as characters and symbols as mark characters, the vector picture takes
// every stroke as it was drawn. It knows nothing of what shows it
// (graphics_screen.h).
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "plot/graphics_device.h"

// A text as drawn: its box's top left corner in screen pixels.
struct PlacedText {
  int left = 0;
  int top = 0;
  TextDirection direction = TextDirection::Horizontal;
  std::string text;
  int colour = DefaultDrawingColour;
};

struct CanvasPoint {
  int x = 0;
  int y = 0;
  bool operator==(const CanvasPoint&) const = default;
};

// The points of one operation: the two of nearly every one held in place,
// a longer polyline's on the heap (a plot of 5000 cases draws some 20000
// short lines).
class CanvasPoints {
 public:
  CanvasPoints() = default;
  CanvasPoints(std::initializer_list<CanvasPoint> points) {
    for (const CanvasPoint& point : points) push_back(point);
  }
  CanvasPoints(const CanvasPoints& other) { *this = other; }
  CanvasPoints& operator=(const CanvasPoints& other) {
    if (this == &other) return *this;
    count_ = 0;
    more_.reset();
    for (const CanvasPoint& point : other) push_back(point);
    return *this;
  }
  CanvasPoints(CanvasPoints&&) noexcept = default;
  CanvasPoints& operator=(CanvasPoints&&) noexcept = default;

  std::size_t size() const { return count_; }
  bool empty() const { return count_ == 0; }
  const CanvasPoint* begin() const { return more_ ? more_->data() : held_; }
  const CanvasPoint* end() const { return begin() + count_; }
  const CanvasPoint& operator[](std::size_t i) const { return begin()[i]; }
  const CanvasPoint& front() const { return begin()[0]; }
  const CanvasPoint& back() const { return begin()[count_ - 1]; }
  void push_back(const CanvasPoint& point) {
    if (!more_ && count_ == Held) more_ = std::make_unique<std::vector<CanvasPoint>>(held_, held_ + Held);
    if (more_) more_->push_back(point);
    else held_[count_] = point;
    ++count_;
  }

 private:
  static constexpr std::uint32_t Held = 2;
  CanvasPoint held_[Held];
  std::unique_ptr<std::vector<CanvasPoint>> more_;
  std::uint32_t count_ = 0;
};

// A plot symbol as drawn: its centre, its shape (1 to 6) and colour.
struct PlacedSymbol {
  CanvasPoint centre;
  int shape = 0;
  int colour = DefaultDrawingColour;
};

// One drawing operation in screen coordinates. A run of LineTo calls is
// one Polyline; Rectangle keeps its two corners, Circle its centre.
struct DrawnOperation {
  enum class Kind : std::uint8_t { Line, Polyline, Rectangle, Circle, Text };
  Kind kind = Kind::Line;
  std::uint8_t colour = DefaultDrawingColour;
  std::int16_t radius = 0;
  int symbol = -1;  // index in Symbols() of the symbol it draws, else -1
  int text = -1;    // index in Texts()
  CanvasPoints points;
};

class Canvas {
 public:
  static constexpr int Width = 640;
  static constexpr int Height = 200;
  // What set a pixel: strokes (lines, circles, rectangles) or text.
  static constexpr std::uint8_t Stroke = 1;
  static constexpr std::uint8_t Text = 2;
  static constexpr std::uint8_t Symbol = 4;  // strokes of a plot symbol
  static constexpr int DefaultColour = DefaultDrawingColour;

  Canvas();

  // The drawing operations of GraphicsDevice, in the same coordinates.
  void SetViewport(int left, int top, int right, int bottom, bool clip);
  void SetTextJustify(HorizontalJustify horizontal, VerticalJustify vertical);
  void SetTextStyle(int font, TextDirection direction, int size);
  void OutTextXY(int x, int y, std::string_view text);
  void Rectangle(int left, int top, int right, int bottom);
  void Line(int x1, int y1, int x2, int y2);
  void Circle(int x, int y, int radius);
  void MoveTo(int x, int y);
  void LineTo(int x, int y);
  void SetDrawingColour(int colour);
  void BeginSymbol(int x, int y, int shape);
  void EndSymbol();

  // The picture: what set the pixel at (x, y) of the screen, 0 for none
  // and for points off the screen.
  std::uint8_t PixelKind(int x, int y) const;
  bool Pixel(int x, int y) const { return PixelKind(x, y) != 0; }
  // The colour of the last stroke or text that set the pixel.
  int PixelColour(int x, int y) const;
  const std::vector<PlacedText>& Texts() const { return texts_; }
  const std::vector<PlacedSymbol>& Symbols() const { return symbols_; }
  // A deque: the operations of a plot of 5000 cases are not copied as they grow.
  const std::deque<DrawnOperation>& Operations() const { return operations_; }
  // An empty screen and the drawing settings of a fresh start.
  void Clear();
  // Whether the strokes of plot symbols are kept among the operations; only
  // a vector picture draws symbols from them (the others have the pixels
  // and Symbols()), and a plot of 5000 cases strokes some 16000 lines.
  void KeepSymbolStrokes(bool keep) { keepSymbolStrokes_ = keep; }

 private:
  void PutPixel(int x, int y, std::uint8_t kind);
  void StrokePixel(int x, int y);
  void DrawLinePixels(int x1, int y1, int x2, int y2);
  void DrawGlyph(unsigned char character, int left, int top, bool vertical);
  DrawnOperation& Record(DrawnOperation::Kind kind, CanvasPoints points);
  CanvasPoint OnScreen(int x, int y) const { return {x + viewLeft_, y + viewTop_}; }

  // Each pixel's kinds in the low bits, the colour of its last stroke above.
  static constexpr std::uint8_t KindBits = Stroke | Text | Symbol;
  static constexpr int ColourShift = 4;
  std::vector<std::uint8_t> pixels_;
  std::vector<PlacedText> texts_;
  std::vector<PlacedSymbol> symbols_;
  std::deque<DrawnOperation> operations_;
  int colour_ = DefaultColour;
  int symbol_ = -1;          // the symbol being drawn, else -1
  CanvasPoint current_;      // the current position, viewport-relative
  bool extending_ = false;   // the last operation was a LineTo from current_
  bool keepSymbolStrokes_ = true;
  DrawnOperation unkept_;    // where an operation not kept is written
  int viewLeft_ = 0, viewTop_ = 0, viewRight_ = Width - 1, viewBottom_ = Height - 1;
  bool clip_ = true;
  HorizontalJustify horizontal_ = HorizontalJustify::Left;
  VerticalJustify vertical_ = VerticalJustify::Top;
  TextDirection direction_ = TextDirection::Horizontal;
  int textSize_ = 1;
};
