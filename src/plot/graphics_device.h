// The graphics operations the plot is drawn with: starting a display with
// a result code and its error text, the screen extent, a clipping
// viewport, text in the 8 x 8 font, rectangles, lines, connected curves
// and circles in the 16 PC colours, plot symbols, and closing back to the
// text screen. Coordinates are pixels of the fixed 640 x 200 layout, x
// to the right and y downwards from the top left.
#pragma once

#include <string>
#include <string_view>

// Result codes of the last start. Negative codes are failures.
namespace GraphicsResult {
constexpr int Ok = 0;
constexpr int NotStarted = -1;
constexpr int NotDetected = -2;
constexpr int SwitchedOff = -10;
constexpr int UnknownSetting = -11;
constexpr int NoDisplayServer = -12;
constexpr int NoWindowSupport = -13;
constexpr int NoSixel = -14;
constexpr int NoTerminal = -15;
}  // namespace GraphicsResult

// The display families the start-up can find, in the place of the
// adapter families of a PC; `None` when there is nothing to draw on.
namespace GraphicsDriver {
constexpr int Detect = 0;
constexpr int None = -2;
constexpr int Window = 1;           // a window of its own on a display server
constexpr int Sixel = 2;            // a sixel image in the terminal
constexpr int TerminalCells = 3;    // braille dots and characters in the terminal
constexpr int TranscriptCells = 4;  // the same rows written to the transcript
}  // namespace GraphicsDriver

// The PC colour numbers run from 0 to PcColours - 1.
constexpr int PcColours = 16;
// White, the colour a fresh start draws in.
constexpr int DefaultDrawingColour = 15;

// Text justification: where the given point lies on the text's box.
enum class HorizontalJustify { Left = 0, Centre = 1, Right = 2 };
enum class VerticalJustify { Bottom = 0, Centre = 1, Top = 2 };
enum class TextDirection { Horizontal = 0, Vertical = 1 };

class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;

  // Finds the display family to use; `mode` is always 0 (one layout).
  virtual void Detect(int& driver, int& mode) = 0;
  // Makes the family's display ready; negative when it cannot be had.
  virtual int Register(int driver) = 0;
  // Starts graphics on the family; Result tells how it went.
  virtual void Start(int driver, int mode) = 0;
  virtual int Result() const = 0;
  virtual std::string ErrorText(int code) const = 0;
  virtual int MaxX() const = 0;
  virtual int MaxY() const = 0;

  virtual void SetViewport(int left, int top, int right, int bottom, bool clip) = 0;
  virtual void SetTextJustify(HorizontalJustify horizontal, VerticalJustify vertical) = 0;
  // The only font is the 8 x 8 one (font 0) at size 1.
  virtual void SetTextStyle(int font, TextDirection direction, int size) = 0;
  virtual void OutTextXY(int x, int y, std::string_view text) = 0;
  virtual void Rectangle(int left, int top, int right, int bottom) = 0;
  virtual void Line(int x1, int y1, int x2, int y2) = 0;
  virtual void Circle(int x, int y, int radius) = 0;
  // The current position, and a line from it to a point that becomes the
  // current position: a run of them is one connected curve.
  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  // The colour of later strokes and texts, a PC colour number (0 to 15);
  // a fresh start draws in DefaultDrawingColour.
  virtual void SetDrawingColour(int colour) = 0;
  // The strokes drawn between these two are one plot symbol of `shape`
  // (1 to 6) about (x, y): a display too coarse to show the strokes shows
  // the shape's mark character in their place.
  virtual void BeginSymbol(int x, int y, int shape) = 0;
  virtual void EndSymbol() = 0;

  // Brings the display up to date with what has been drawn; a graphics
  // screen would show every stroke at once, a window or terminal needs
  // the picture handed over before the user is asked to look at it.
  virtual void Show() = 0;
  // Waits for a key in the terminal, or in the window when there is one.
  virtual void WaitForKey() = 0;
  // Ends graphics: the text screen is shown again as it was.
  virtual void Close() = 0;
};
