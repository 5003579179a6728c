// The choice of the plot's display and the two terminal displays.
#include "plot/picture_display.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "console/console.h"
#include "console/screen_setup.h"
#include "plot/canvas.h"
#include "plot/cell_rendering.h"
#include "plot/graphics_device.h"
#include "plot/sixel.h"

namespace {

// Chooses where a plot is shown and supplies the displays that write to the console device.
// ChooseDisplay turns the environment setting, or probing when it is automatic, into a driver
// number; PrepareDisplay tests whether a given driver can be used; OpenDisplay makes the object
// that shows the canvas. These objects keep no device pointer but fetch the current device on each
// call and skip it when there is none. Sixel support and image size come from the terminal's
// answers, and an answer of the wrong form counts as none.
enum class Setting { Auto, Window, Sixel, Cells, Off, Unknown };

// Long enough for a terminal over a slow link to answer its queries.
constexpr int AnswerTimeoutMs = 1000;

// An unset and an empty variable both mean Auto. `shown` is appended to, and only for an unknown
// value, so the caller passes it in empty.
Setting ReadSetting(std::string& shown) {
  const char* value = std::getenv("VERTAL_GRAPHICS");
  std::string text = value ? value : "";
  for (char& c : text) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
  if (text.empty() || text == "auto") return Setting::Auto;
  if (text == "window") return Setting::Window;
  if (text == "sixel") return Setting::Sixel;
  if (text == "cells") return Setting::Cells;
  if (text == "off") return Setting::Off;
  // The value is shown on the screen: printable characters only, and short.
  for (char c : text.substr(0, 20)) shown += c >= ' ' && c <= '~' ? c : '?';
  return Setting::Unknown;
}

// A variable set to an empty string counts as unset. A name does not prove that the server can be
// reached, so ChooseDisplay goes on to PrepareWindowSystem.
bool DisplayServerNamed() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x11 && *x11) || (wayland && *wayland);
}

// The numbers of a terminal's answer ESC [ ? n ; n ... final.
bool AnswerLists(std::string_view answer, char final, std::string_view wanted) {
  // The length is tested first because back() must not be called on an empty view; four is the
  // prefix plus the final character.
  if (answer.size() < 4 || answer.substr(0, 3) != "\x1b[?" || answer.back() != final) return false;
  // ESC [ ? 62;4 c has eight characters, which leaves the four of "62;4".
  std::string_view list = answer.substr(3, answer.size() - 4);
  while (!list.empty()) {
    std::size_t end = list.find(';');
    // Whole entries are compared, so "64" does not pass for "4". Without a further ';' substr
    // takes the rest, so the last entry is tested before the loop ends.
    if (list.substr(0, end) == wanted) return true;
    if (end == std::string_view::npos) break;
    list.remove_prefix(end + 1);
  }
  return false;
}

// The query is the standard request for device attributes; attribute 4 in the answer stands for
// sixel graphics.
bool TerminalShowsSixel(ConsoleDevice& device) {
  return AnswerLists(device.QueryTerminal("\x1b[c", AnswerTimeoutMs), 'c', "4");
}

// The numbers of a plain answer ESC [ 4 ; rows ; columns t, each of at
// most five digits; false for anything else.
bool TextAreaAnswer(std::string_view answer, int& rows, int& columns) {
  // Eight characters is the shortest full answer, with one digit for each number.
  if (answer.substr(0, 4) != "\x1b[4;" || answer.size() < 8 || answer.back() != 't') return false;
  std::size_t at = 4;
  // Moves the shared `at` past the digits and their terminator, so the second call starts where
  // the first stopped. A sixth digit stands where the terminator is expected and fails, which
  // keeps the value within 99999.
  auto number = [&](int& value, char end) {
    const std::size_t first = at;
    value = 0;
    while (at < answer.size() && answer[at] >= '0' && answer[at] <= '9' && at - first < 5) {
      value = value * 10 + (answer[at++] - '0');
    }
    return at > first && at < answer.size() && answer[at++] == end;
  };
  return number(rows, ';') && number(columns, 't') && at == answer.size();
}

}  // namespace

// With the 640 x 200 layout, 900 rows by 1400 columns leave 810 usable rows; the scale is min(2,
// 4) = 2 and the image 1280 x 400.
void SixelSizeForAnswer(std::string_view answer, int& width, int& height) {
  width = Canvas::Width;
  height = Canvas::Height;
  int rows = 0, columns = 0;
  if (!TextAreaAnswer(answer, rows, columns)) return;
  // The upper limit also keeps the products below well inside int.
  if (columns <= 0 || rows <= 0 || columns > LargestTextArea || rows > LargestTextArea) return;
  int usableRows = rows * 9 / 10;  // room for the cursor below the image
  int scale = std::min(columns / Canvas::Width, usableRows / Canvas::Height);
  if (scale >= 1) {
    width = Canvas::Width * scale;
    height = Canvas::Height * scale;
  } else if (columns * Canvas::Height <= usableRows * Canvas::Width) {
    // Width is the tighter side: 500 columns by 300 rows give 270 usable rows and an image of 500
    // x 156.
    width = columns;
    height = std::max(1, columns * Canvas::Height / Canvas::Width);
  } else {
    // Height is the tighter side: 150 rows by 1000 columns give 135 usable rows and a width of
    // 432. A single row leaves none usable, hence the minimum of 1.
    height = std::max(1, usableRows);
    width = std::max(1, usableRows * Canvas::Width / Canvas::Height);
  }
}

namespace {

// Sixel image or cells, shown in place of the text screen.
class TerminalPicture : public PictureDisplay {
 public:
  explicit TerminalPicture(bool sixel) : sixel_(sixel) {}
  void Show(const Canvas& canvas) override {
    ConsoleDevice* device = ConsoleCurrentDevice();
    if (!device) return;
    if (sixel_) {
      int width = 0, height = 0;
      // Asked at each Show, so the size follows a terminal resized between plots.
      SixelSizeForAnswer(device->QueryTerminal("\x1b[14t", AnswerTimeoutMs), width, height);
      // A sixel image starts at the cursor, so the cursor goes to the top left corner first.
      device->ShowOverlay("\x1b[1;1H" + SixelImage(canvas, width, height, device->Colour()));
    } else {
      device->ShowOverlay(CellRowsForTerminal(canvas, device->Colour()));
    }
  }
  void Close() override {
    if (ConsoleDevice* device = ConsoleCurrentDevice()) device->EndOverlay();
    ConsolePresent();
  }

 private:
  bool sixel_;
};

// The cells written as rows of the transcript, after the rows before them.
class TranscriptPicture : public PictureDisplay {
 public:
  void Show(const Canvas& canvas) override {
    ConsoleShowAll();
    if (ConsoleDevice* device = ConsoleCurrentDevice()) device->WriteTranscriptRows(CellRowsText(canvas));
  }
};

}  // namespace

// The leading :: reaches the console's function; without it the member would call itself without
// end.
void PictureDisplay::WaitForKey() { ::WaitForKey(); }

// An explicit setting is returned with `probed` false, as nothing has tested that display yet;
// only the automatic choices made by probing set it.
DisplayChoice ChooseDisplay() {
  std::string shown;
  Setting setting = ReadSetting(shown);
  if (setting == Setting::Off) return {GraphicsDriver::None, GraphicsResult::SwitchedOff, ""};
  if (setting == Setting::Unknown) return {GraphicsDriver::None, GraphicsResult::UnknownSetting, shown};
  ConsoleDevice* device = ConsoleCurrentDevice();
  if (!device) return {GraphicsDriver::None, GraphicsResult::NotDetected, ""};
  const bool terminal = device->TakesOverlay();
  switch (setting) {
    case Setting::Window: return {GraphicsDriver::Window, GraphicsResult::Ok, ""};
    case Setting::Sixel: return {GraphicsDriver::Sixel, GraphicsResult::Ok, ""};
    case Setting::Cells:
      if (terminal) return {GraphicsDriver::TerminalCells, GraphicsResult::Ok, ""};
      return {GraphicsDriver::TranscriptCells, GraphicsResult::Ok, ""};
    default: break;
  }
  // A scripted run keeps the plot in its transcript: no window, no image.
  if (!terminal) {
    if (device->KeepsTranscript()) return {GraphicsDriver::TranscriptCells, GraphicsResult::Ok, ""};
    return {GraphicsDriver::None, GraphicsResult::NotDetected, ""};
  }
  std::string ignored;
  // The window system is started only when a server is named. Its failure text is dropped because
  // the terminal is tried next.
  if (DisplayServerNamed() && PrepareWindowSystem(ignored)) {
    return {GraphicsDriver::Window, GraphicsResult::Ok, "", true};
  }
  if (TerminalShowsSixel(*device)) return {GraphicsDriver::Sixel, GraphicsResult::Ok, "", true};
  return {GraphicsDriver::TerminalCells, GraphicsResult::Ok, "", true};
}

int PrepareDisplay(int driver, std::string& detail) {
  ConsoleDevice* device = ConsoleCurrentDevice();
  switch (driver) {
    case GraphicsDriver::Window:
      if (!WindowsBuiltIn()) return GraphicsResult::NoWindowSupport;
      return PrepareWindowSystem(detail) ? 0 : GraphicsResult::NoDisplayServer;
    case GraphicsDriver::Sixel:
      // Both tests must come before the query, which dereferences the device.
      if (!device || !device->TakesOverlay()) return GraphicsResult::NoTerminal;
      return TerminalShowsSixel(*device) ? 0 : GraphicsResult::NoSixel;
    case GraphicsDriver::TerminalCells:
      return device && device->TakesOverlay() ? 0 : GraphicsResult::NoTerminal;
    case GraphicsDriver::TranscriptCells:
      return device && device->KeepsTranscript() ? 0 : GraphicsResult::NoTerminal;
    default: return GraphicsResult::NotDetected;
  }
}

// Only the window can report a failure here; the other objects are made without looking for a
// device.
std::unique_ptr<PictureDisplay> OpenDisplay(int driver, std::string& detail) {
  switch (driver) {
    case GraphicsDriver::Window: return OpenWindowDisplay(detail);
    case GraphicsDriver::Sixel: return std::make_unique<TerminalPicture>(true);
    case GraphicsDriver::TerminalCells: return std::make_unique<TerminalPicture>(false);
    case GraphicsDriver::TranscriptCells: return std::make_unique<TranscriptPicture>();
    default: return nullptr;
  }
}
