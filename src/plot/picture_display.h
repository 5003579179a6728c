// Where the plot is shown, chosen when graphics start: a window of its own
// when a display server is reachable, a sixel image in a terminal that
// answers that it shows them, else braille dots and characters in the
// terminal's cells, or the same rows in the transcript of a scripted run.
// VERTAL_GRAPHICS chooses instead: auto (the default), window, sixel,
// cells, or off (no plot: the start fails with its message).
#pragma once

#include <memory>
#include <string>
#include <string_view>

class Canvas;

class PictureDisplay {
 public:
  virtual ~PictureDisplay() = default;
  virtual void Show(const Canvas& canvas) = 0;
  // A key in the terminal, by default.
  virtual void WaitForKey();
  virtual void Close() {}
};

// The detection: a GraphicsDriver and, for None, the GraphicsResult why.
struct DisplayChoice {
  int driver;
  int reason;
  std::string detail;
  bool probed = false;  // the detection found the display usable already
};

DisplayChoice ChooseDisplay();

// Text areas of more pixels a side than this are no display's: such an
// answer is taken for none, so that the image stays one a terminal takes.
constexpr int LargestTextArea = 16384;
// The sixel image's size for the terminal's answer to ESC [ 14 t (its
// text area in pixels): the canvas at the largest whole scale that fits
// the text area, or shrunk into it; the canvas's own size when the answer
// is not a plain one.
void SixelSizeForAnswer(std::string_view answer, int& width, int& height);
// Negative (a GraphicsResult) when the family's display cannot be had.
int PrepareDisplay(int driver, std::string& detail);
// Nullptr when it cannot be opened after all; `detail` says why.
std::unique_ptr<PictureDisplay> OpenDisplay(int driver, std::string& detail);

// The window (window_display.cpp); without SDL2 these always fail.
bool WindowsBuiltIn();
bool PrepareWindowSystem(std::string& detail);
std::unique_ptr<PictureDisplay> OpenWindowDisplay(std::string& detail);
