// The program's graphics screen: the graphics operations the plot draws
// with, over the canvas that holds the picture and the display that shows
// it, which graphics start-up chooses and opens.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "plot/canvas.h"
#include "plot/graphics_device.h"

class PictureDisplay;

class GraphicsScreen : public GraphicsDevice {
 public:
  GraphicsScreen();
  ~GraphicsScreen() override;

  void Detect(int& driver, int& mode) override;
  int Register(int driver) override;
  void Start(int driver, int mode) override;
  int Result() const override { return result_; }
  std::string ErrorText(int code) const override;
  int MaxX() const override { return Canvas::Width - 1; }
  int MaxY() const override { return Canvas::Height - 1; }

  void SetViewport(int left, int top, int right, int bottom, bool clip) override {
    canvas_.SetViewport(left, top, right, bottom, clip);
  }
  void SetTextJustify(HorizontalJustify horizontal, VerticalJustify vertical) override {
    canvas_.SetTextJustify(horizontal, vertical);
  }
  void SetTextStyle(int font, TextDirection direction, int size) override {
    canvas_.SetTextStyle(font, direction, size);
  }
  void OutTextXY(int x, int y, std::string_view text) override { canvas_.OutTextXY(x, y, text); }
  void Rectangle(int left, int top, int right, int bottom) override {
    canvas_.Rectangle(left, top, right, bottom);
  }
  void Line(int x1, int y1, int x2, int y2) override { canvas_.Line(x1, y1, x2, y2); }
  void Circle(int x, int y, int radius) override { canvas_.Circle(x, y, radius); }
  void MoveTo(int x, int y) override { canvas_.MoveTo(x, y); }
  void LineTo(int x, int y) override { canvas_.LineTo(x, y); }
  void SetDrawingColour(int colour) override { canvas_.SetDrawingColour(colour); }
  void BeginSymbol(int x, int y, int shape) override { canvas_.BeginSymbol(x, y, shape); }
  void EndSymbol() override { canvas_.EndSymbol(); }

  void Show() override;
  void WaitForKey() override;
  void Close() override;

  Canvas& Picture() { return canvas_; }
  // The driver the last start used (GraphicsDriver), None before any.
  int Driver() const { return driver_; }

 private:
  Canvas canvas_;
  int result_;
  int detectedReason_;
  int probedDriver_;    // found usable by the detection
  std::string detail_;  // what the failing part said, for the error text
  int driver_;
  std::unique_ptr<PictureDisplay> display_;
};

// The program's one graphics screen, and the picture on it.
GraphicsScreen& PlotScreen();
Canvas& PlotCanvas();
