// The terminal's answers to the plot's two questions, whatever bytes they
// hold: the device attributes (ESC [ c) choose the sixel image only when
// their list names 4, and the text area's pixel size (ESC [ 14 t) gives an
// image that fits it, at the layout's proportions and at a whole scale
// where there is room, or the layout's own size when the answer is not a
// plain one; the image shown is of that size.
#include <stdlib.h>

#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/console_device.h"
#include "fuzz_support.h"
#include "plot/canvas.h"
#include "plot/graphics_device.h"
#include "plot/picture_display.h"

namespace {

// A terminal that answers each question with the next answer given.
class AnsweringTerminal : public FuzzDevice {
 public:
  AnsweringTerminal(std::string attributes, std::string size)
      : FuzzDevice(""), attributes_(std::move(attributes)), size_(std::move(size)) {}
  bool TakesOverlay() const override { return true; }
  bool KeepsTranscript() const override { return false; }
  std::string QueryTerminal(std::string_view request, int) override {
    if (request == "\x1b[c") return attributes_;
    FUZZ_CHECK(request == "\x1b[14t", "an unknown question");
    return size_;
  }
  void ShowOverlay(std::string_view bytes) override { overlay = bytes; }
  std::string overlay;

 private:
  std::string attributes_, size_;
};

bool ListsSixel(const std::string& answer) {
  if (answer.size() < 4 || answer.compare(0, 3, "\x1b[?") != 0 || answer.back() != 'c') return false;
  const std::string list = answer.substr(3, answer.size() - 4);
  std::size_t at = 0;
  for (;;) {
    const std::size_t end = list.find(';', at);
    if (list.substr(at, end == std::string::npos ? std::string::npos : end - at) == "4") return true;
    if (end == std::string::npos) return false;
    at = end + 1;
  }
}

// A plain answer ESC [ 4 ; rows ; columns t, with numbers of up to five
// digits (the largest text area any display has is far smaller).
bool PlainSize(const std::string& answer, long& rows, long& columns) {
  if (answer.size() < 8 || answer.compare(0, 4, "\x1b[4;") != 0 || answer.back() != 't') return false;
  std::size_t at = 4;
  auto number = [&](long& value, char end) {
    const std::size_t first = at;
    value = 0;
    while (at < answer.size() && answer[at] >= '0' && answer[at] <= '9') value = value * 10 + (answer[at++] - '0');
    return at > first && at - first <= 5 && at < answer.size() && answer[at++] == end;
  };
  return number(rows, ';') && number(columns, 't') && at == answer.size();
}

void CheckSize(const std::string& answer, int width, int height) {
  const std::string sizeText = std::to_string(width) + " x " + std::to_string(height);
  long rows = 0, columns = 0;
  if (PlainSize(answer, rows, columns) && rows > 0 && columns > 0 && rows <= LargestTextArea &&
      columns <= LargestTextArea) {
    FUZZ_CHECK(width >= 1 && height >= 1, "an empty image: " + sizeText);
    FUZZ_CHECK(width <= columns && height <= rows, sizeText + " does not fit " + answer.substr(1));
    // The layout's proportions, to a pixel.
    FUZZ_CHECK(std::abs(static_cast<long>(width) * Canvas::Height - static_cast<long>(height) * Canvas::Width) <=
                   Canvas::Width,
               sizeText + " is out of proportion");
    if (columns >= Canvas::Width && rows >= Canvas::Height * 10 / 9 + 1) {
      FUZZ_CHECK(width >= Canvas::Width && width % Canvas::Width == 0, sizeText + " is not a whole scale in " +
                                                                           answer.substr(1));
    }
  } else {
    FUZZ_CHECK(width == Canvas::Width && height == Canvas::Height, sizeText + " for the answer " + answer);
  }
}

int Number(const std::string& text, std::size_t& at) {
  long value = 0;
  const std::size_t first = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && value < 100000000) value = value * 10 + (text[at++] - '0');
  FUZZ_CHECK(at > first, "no number in the image's size");
  return static_cast<int>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool environment = [] {
    // No display server: the terminal's answers decide.
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("VERTAL_GRAPHICS");
    return true;
  }();
  (void)environment;
  InputBytes input(data, size);
  const int how = input.Byte();
  const std::string attributes(input.Take(static_cast<std::size_t>(how % 64)));
  const std::string answer(input.Rest());

  AnsweringTerminal terminal(attributes, answer);
  ConsoleAttach(&terminal, 25);
  const DisplayChoice choice = ChooseDisplay();
  FUZZ_CHECK(choice.driver == (ListsSixel(attributes) ? GraphicsDriver::Sixel : GraphicsDriver::TerminalCells),
             "the display chosen for the answer \"" + attributes + "\"");

  int width = 0, height = 0;
  SixelSizeForAnswer(answer, width, height);
  CheckSize(answer, width, height);

  // Now and then the whole image as it is shown: it has that size.
  if (how >= 224) {
    std::string detail;
    auto display = OpenDisplay(GraphicsDriver::Sixel, detail);
    FUZZ_CHECK(display != nullptr, "no sixel display");
    Canvas canvas;
    canvas.Line(0, 0, Canvas::Width - 1, Canvas::Height - 1);
    display->Show(canvas);
    const std::string& shown = terminal.overlay;
    const std::string head = "\x1b[1;1H\x1bP0;1;0q\"1;1;";
    FUZZ_CHECK(shown.compare(0, head.size(), head) == 0, "not a sixel image");
    std::size_t at = head.size();
    const int shownWidth = Number(shown, at);
    FUZZ_CHECK(at < shown.size() && shown[at++] == ';', "the image's size");
    const int shownHeight = Number(shown, at);
    FUZZ_CHECK(shown.size() >= 2 && shown.compare(shown.size() - 2, 2, "\x1b\\") == 0, "the image is not ended");
    FUZZ_CHECK(shownWidth == width && shownHeight == height, "the image shown is not of its size");
  }
  ConsoleAttach(nullptr, 25);
  return 0;
}
