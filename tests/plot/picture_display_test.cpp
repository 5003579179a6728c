#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "base/case_table.h"
#include "console/console.h"
#include "plot/canvas.h"
#include "plot/cell_rendering.h"
#include "plot/graphics_device.h"
#include "plot/graphics_screen.h"
#include "plot/image_files.h"
#include "plot/picture_display.h"
#include "plot/plot_fixture.h"
#include "plot/png_reading.h"
#include "plot/sixel.h"
#include "plot/survival_plot.h"
#include "support/scripted_console.h"

namespace {

// Keeps a display server out of reach so that no window opens in a test.
class NoDisplayServer {
 public:
  NoDisplayServer() {
    Save("DISPLAY", display_);
    Save("WAYLAND_DISPLAY", wayland_);
  }
  ~NoDisplayServer() {
    Put("DISPLAY", display_);
    Put("WAYLAND_DISPLAY", wayland_);
  }

 private:
  static void Save(const char* name, std::string& value) {
    const char* found = std::getenv(name);
    value = found ? found : "";
    unsetenv(name);
  }
  static void Put(const char* name, const std::string& value) {
    if (!value.empty()) setenv(name, value.c_str(), 1);
  }
  std::string display_, wayland_;
};

class TerminalPlot : public ::testing::Test {
 protected:
  TerminalPlot() {
    setenv("VERTAL_GRAPHICS", "auto", 1);
    console.device.terminal = true;
    state.BuildLeukemia();
  }
  NoDisplayServer noDisplay;
  PlotTestState state;
  ScriptedConsole console;
};

TEST_F(TerminalPlot, ATerminalThatShowsSixelsGetsTheImage) {
  console.device.terminalAnswers["\x1b[c"] = "\x1b[?62;4;6;22c";
  state.PlotWithOneKey(console);
  EXPECT_EQ(PlotScreen().Driver(), GraphicsDriver::Sixel);
  const std::string& image = console.device.lastOverlay;
  EXPECT_EQ(image.rfind("\x1b[1;1H\x1bP", 0), 0u) << image.substr(0, 20);
  EXPECT_NE(image.find("\"1;1;640;200"), std::string::npos);  // no size answer: as drawn
  EXPECT_EQ(image.substr(image.size() - 2), "\x1b\\");
  EXPECT_EQ(console.device.overlay, "");  // ended: the text screen is back
  EXPECT_EQ(console.device.overlaysEnded, 1);
}

TEST_F(TerminalPlot, TheSixelImageIsScaledToTheTerminalsPixels) {
  console.device.terminalAnswers["\x1b[c"] = "\x1b[?64;4c";
  console.device.terminalAnswers["\x1b[14t"] = "\x1b[4;500;1400t";
  state.PlotWithOneKey(console);
  EXPECT_NE(console.device.lastOverlay.find("\"1;1;1280;400"), std::string::npos);
}

// Only a plain answer of a text area a display can have sets the size: a
// huge one would ask for an image of gigabytes (and overflowed the sums).
TEST(SixelSize, OnlyAPlainAnswerOfARealTextAreaSetsTheSize) {
  struct Case {
    const char* answer;
    int width, height;
  } cases[] = {
      {"\x1b[4;500;1400t", 1280, 400},     // twice the layout fits
      {"\x1b[4;1080;1920t", 1920, 600},    // three times
      {"\x1b[4;200;320t", 320, 100},       // shrunk to the width
      {"\x1b[4;100;640t", 288, 90},        // shrunk to 9/10 of the height
      {"\x1b[4;1;1t", 1, 1},               // never an empty image
      {"\x1b[4;16384;16384t", 16000, 5000},
      {"\x1b[4;16385;16384t", 640, 200},   // no display's
      {"\x1b[4;2147483647;2147483647t", 640, 200},
      {"\x1b[4;4294967496;4294968296t", 640, 200},  // wrapped round, these were 200 and 1000
      {"\x1b[4;0;1400t", 640, 200},
      {"\x1b[4;500;1400tx", 640, 200},
      {"\x1b[4; 500;1400t", 640, 200},
      {"\x1b[4;+500;1400t", 640, 200},
      {"", 640, 200},
  };
  for (const Case& c : cases) {
    int width = 0, height = 0;
    SixelSizeForAnswer(c.answer, width, height);
    EXPECT_EQ(width, c.width) << c.answer + 1;
    EXPECT_EQ(height, c.height) << c.answer + 1;
  }
}

TEST_F(TerminalPlot, OtherTerminalsGetTheCells) {
  for (const char* answer : {"", "\x1b[?62;22c", "\x1b[?1;2c", "\x1b[?14;44c"}) {
    console.device.terminalAnswers["\x1b[c"] = answer;
    state.PlotWithOneKey(console);
    EXPECT_EQ(PlotScreen().Driver(), GraphicsDriver::TerminalCells) << answer;
    EXPECT_EQ(console.device.lastOverlay, CellRowsForTerminal(PlotCanvas(), true));
    EXPECT_EQ(console.device.overlay, "");
  }
  EXPECT_EQ(console.device.queries.front(), "\x1b[c");
}

TEST_F(TerminalPlot, CellsOnlyWhenAskedFor) {
  setenv("VERTAL_GRAPHICS", "cells", 1);
  console.device.terminalAnswers["\x1b[c"] = "\x1b[?62;4c";
  state.PlotWithOneKey(console);
  EXPECT_EQ(PlotScreen().Driver(), GraphicsDriver::TerminalCells);
  EXPECT_TRUE(console.device.queries.empty());
}

TEST_F(TerminalPlot, AskingForSixelsOfATerminalWithoutThem) {
  setenv("VERTAL_GRAPHICS", "sixel", 1);
  state.PlotWithOneKey(console);
  EXPECT_EQ(Row(25), "Sixel: The terminal does not answer that it shows sixel images");
  EXPECT_EQ(console.device.lastOverlay, "");
}

// SDL's drivers of last resort draw where nobody sees: a window asked for
// with only those at hand is refused with the start-up message.
TEST_F(TerminalPlot, AWindowWithNoDisplayFoundIsAGraphicsError) {
  if (!WindowsBuiltIn()) GTEST_SKIP() << "built without SDL2";
  setenv("VERTAL_GRAPHICS", "window", 1);
  for (const char* driver : {"offscreen", "dummy"}) {
    setenv("SDL_VIDEODRIVER", driver, 1);
    ConsoleClear();
    state.PlotWithOneKey(console);
    EXPECT_EQ(Row(3), "Graphics error: No display server for a window (no display was found)") << driver;
    EXPECT_EQ(PlotScreen().Result(), GraphicsResult::NoDisplayServer) << driver;
  }
  unsetenv("SDL_VIDEODRIVER");
}

// ---- The renderings ---------------------------------------------------------

TEST(CellRendering, StrokesBecomeBrailleDotsAndTextsCharacters) {
  Canvas canvas;
  canvas.Line(0, 0, 7, 0);      // the top dot row of cell (1, 1)
  canvas.Line(12, 8, 12, 15);   // the right dot column of cell (2, 2)
  canvas.OutTextXY(16, 16, "A B");
  canvas.Line(16, 16, 40, 23);  // under the text: only the blank shows it
  std::vector<std::u32string> cells = RenderCells(canvas);
  EXPECT_EQ(cells[0][0], U'\u2809');  // dots 1 and 4
  EXPECT_EQ(cells[1][1], U'\u28B8');  // dots 4, 5, 6 and 8
  EXPECT_EQ(cells[2][2], U'A');
  EXPECT_NE(cells[2][3], U' ');
  EXPECT_GE(cells[2][3], U'\u2801');  // the blank of "A B" leaves the line's dots
  EXPECT_EQ(cells[2][4], U'B');
  EXPECT_EQ(cells[3][0], U' ');
  EXPECT_EQ(cells.size(), 25u);
  EXPECT_EQ(cells[24].size(), 80u);
}

TEST(CellRendering, TextGoesToTheNearestCellAndVerticalTextReadsDownwards) {
  Canvas canvas;
  canvas.OutTextXY(29, 13, "XY");  // 29 / 8 = 3.6, 13 / 8 = 1.6: cell (4, 2) counted from 0
  canvas.SetTextStyle(0, TextDirection::Vertical, 1);
  canvas.OutTextXY(0, 17, "ABC");
  std::vector<std::u32string> cells = RenderCells(canvas);
  EXPECT_EQ(cells[2][4], U'X');
  EXPECT_EQ(cells[2][5], U'Y');
  EXPECT_EQ(cells[2][0], U'A');
  EXPECT_EQ(cells[3][0], U'B');
  EXPECT_EQ(cells[4][0], U'C');
}

TEST(SixelImage, BandsOfSixRowsRunLengthCoded) {
  Canvas canvas;
  canvas.Line(0, 0, 0, 5);  // the whole first column of the first band
  std::string image = SixelImage(canvas, 640, 200);
  EXPECT_EQ(image.rfind("\x1bP0;1;0q\"1;1;640;200#0;2;0;0;0#1;2;100;100;100", 0), 0u);
  // First band: the background everywhere but column 0, then the ink there.
  EXPECT_NE(image.find("#0?!639~$#1~!639?-"), std::string::npos);
  // 34 bands, the last of 2 rows; no band separator after it.
  EXPECT_EQ(std::count(image.begin(), image.end(), '-'), 33);
}

TEST(SixelImage, ReductionKeepsThinLines) {
  Canvas canvas;
  canvas.Line(0, 101, 639, 101);  // one row, odd: lost by plain sampling at half size
  std::string image = SixelImage(canvas, 320, 100);
  EXPECT_NE(image.find("#1!320"), std::string::npos);
}

TEST(ImageFiles, PngHoldsTheScaledPixelsOnPaperInBlackOrInTheirColours) {
  Canvas canvas;
  canvas.Line(1, 0, 1, 0);  // white on the screen
  canvas.SetDrawingColour(4);
  canvas.Line(3, 1, 3, 1);  // red
  struct Case {
    PictureInk ink;
    std::uint32_t red;
  };
  for (const Case& c : {Case{PictureInk::Black, 0x000000}, Case{PictureInk::Colours, 0xAA0000}}) {
    DecodedPng png = DecodePng(PngImage(canvas, 2, c.ink));
    ASSERT_TRUE(png.valid) << png.error;
    EXPECT_EQ(png.width, 1280u);
    EXPECT_EQ(png.height, 400u);
    for (std::uint32_t y = 0; y < 4; ++y) {
      for (std::uint32_t x = 0; x < 10; ++x) {
        std::uint32_t expected = 0xFFFFFF;
        if (x / 2 == 1 && y / 2 == 0) expected = 0x000000;
        if (x / 2 == 3 && y / 2 == 1) expected = c.red;
        EXPECT_EQ(png.At(x, y), expected) << x << "," << y;
      }
    }
    EXPECT_EQ(png.At(1279, 399), 0xFFFFFFu);
  }
}

TEST(ImageFiles, PngOfAnEmptyScreenIsSmall) {
  Canvas canvas;
  const std::string png = PngImage(canvas, 2, PictureInk::Colours);
  EXPECT_TRUE(DecodePng(png).valid);
  EXPECT_LT(png.size(), 4000u);  // 512 000 bytes of rows, all paper
}

TEST(ImageFiles, PbmHasOneBitAPixel) {
  Canvas canvas;
  canvas.Line(9, 1, 9, 1);
  std::string pbm = PbmImage(canvas);
  const std::string header = "P4\n640 200\n";
  ASSERT_EQ(pbm.size(), header.size() + 80 * 200);
  EXPECT_EQ(pbm.substr(0, header.size()), header);
  EXPECT_EQ(pbm[header.size() + 80 + 1], '\x40');
  EXPECT_EQ(std::count(pbm.begin() + header.size(), pbm.end(), '\0'), 80 * 200 - 1);
}

}  // namespace

// The window and the sixel image show each group in its colour, as the
// cells do, and white where the terminal is monochrome.
TEST(ColouredPictures, TheScreenPixelsAndTheSixelRegistersFollowTheStrokesColours) {
  Canvas canvas;
  canvas.Line(0, 0, 9, 0);  // the axes' white
  canvas.SetDrawingColour(4);
  canvas.Line(0, 6, 9, 6);  // red, in the second band
  canvas.SetDrawingColour(9);
  canvas.Line(0, 12, 9, 12);  // light blue, in the third
  struct Case {
    bool colour;
    std::uint32_t white, red, blue;
    const char* band2;  // the first register after the background in the second band
    const char* band3;
  };
  const Case cases[] = {
      {true, 0xFFFFFFFF, 0xFFAA0000, 0xFF5555FF, "$#5!10@", "$#10!10@"},
      {false, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, "$#1!10@", "$#1!10@"},
  };
  for (const Case& c : cases) {
    const std::vector<std::uint32_t> pixels = ScreenPixels(canvas, c.colour);
    EXPECT_EQ(pixels[0], c.white) << c.colour;
    EXPECT_EQ(pixels[6 * Canvas::Width + 3], c.red) << c.colour;
    EXPECT_EQ(pixels[12 * Canvas::Width + 9], c.blue) << c.colour;
    EXPECT_EQ(pixels[12 * Canvas::Width + 10], 0xFF000000u) << c.colour;
    const std::string image = SixelImage(canvas, 640, 200, c.colour);
    std::vector<std::string> bands;
    for (std::size_t at = image.find("#0", image.find("#0;2") + 4); at < image.size();) {
      const std::size_t end = image.find('-', at);
      bands.push_back(image.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end == std::string::npos ? image.size() : end + 1;
    }
    ASSERT_GE(bands.size(), 3u);
    EXPECT_NE(bands[1].find(c.band2), std::string::npos) << c.colour << ": " << bands[1];
    EXPECT_NE(bands[2].find(c.band3), std::string::npos) << c.colour << ": " << bands[2];
    EXPECT_EQ(image.find("#5;2;67;0;0") != std::string::npos, c.colour) << "the red register";
  }
}

TEST(SixelPlot, TheSixelImageOfAMonochromeTerminalIsWhiteOnBlack) {
  for (bool colour : {true, false}) {
    NoDisplayServer noDisplay;
    PlotTestState state;
    setenv("VERTAL_GRAPHICS", "auto", 1);
    state.BuildLeukemia();
    ScriptedConsole plain("", 25, colour);
    plain.device.terminal = true;
    plain.device.terminalAnswers["\x1b[c"] = "\x1b[?62;4c";
    state.PlotWithOneKey(plain);
    const std::string& image = plain.device.lastOverlay;
    EXPECT_EQ(image.find("#16;2;100;100;100") != std::string::npos, colour) << image.substr(0, 200);
    EXPECT_EQ(image.find("#1;2;100;100;100") != std::string::npos, !colour) << image.substr(0, 200);
  }
}
