// The plot kept in files: the names of a run's plots, the PNG picture
// against the reviewed one, the SVG drawing read as XML, and a file that
// cannot be written. Also the room of the caption and the legend in every
// rendering.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/program_end.h"
#include "console/console.h"
#include "console/output_test_system.h"
#include "plot/canvas.h"
#include "plot/cell_rendering.h"
#include "plot/font8x8.h"
#include "plot/graphics_screen.h"
#include "plot/image_files.h"
#include "plot/plot_files.h"
#include "plot/plot_fixture.h"
#include "plot/png_reading.h"
#include "plot/survival_plot.h"
#include "plot/vector_picture.h"
#include "support/golden.h"
#include "support/scratch_directory.h"
#include "support/scripted_console.h"
#include "support/shell_commands.h"

namespace {

TEST(PlotFileNames, TheFirstPlotTakesTheNameAndLaterOnesANumberBeforeTheExtension) {
  struct Case {
    const char* name;
    int number;
    const char* file;
  };
  const Case cases[] = {
      {"x.svg", 1, "x.svg"},           {"x.svg", 2, "x-2.svg"},
      {"out/plot.PNG", 3, "out/plot-3.PNG"}, {"run.d/plot", 2, "run.d/plot-2"},
      {"a.b.png", 10, "a.b-10.png"},   {".png", 2, ".png-2"},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberedPlotFile(c.name, c.number), c.file) << c.name << " " << c.number;
}

TEST(PlotFileNames, TheExtensionChoosesTheFormat) {
  struct Case {
    const char* name;
    PlotFileFormat format;
  };
  const Case cases[] = {{"x.png", PlotFileFormat::Png},     {"X.PNG", PlotFileFormat::Png},
                        {"d/x.Svg", PlotFileFormat::Svg},   {"x.svgz", PlotFileFormat::None},
                        {"png", PlotFileFormat::None},      {"x.svg/plot", PlotFileFormat::None},
                        {"x.txt", PlotFileFormat::None},    {".svg", PlotFileFormat::None}};
  for (const Case& c : cases) EXPECT_EQ(PlotFileFormatOf(c.name), c.format) << c.name;
}

class PlotFiles : public ::testing::Test {
 protected:
  ScratchDirectory scratch;
  PlotTestState state;
  ScriptedConsole console;
};

// The texts and the polylines of each stroke colour of an SVG file.
struct SvgContents {
  std::vector<std::string> texts;
  std::map<std::string, int> polylinesByColour;
};

SvgContents ReadSvg(const std::string& svg) {
  SvgContents contents;
  const std::regex text("<text[^>]*>([^<]*)</text>");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), text); it != std::sregex_iterator(); ++it) {
    contents.texts.push_back((*it)[1]);
  }
  const std::regex polyline("<polyline [^>]*stroke=\"(#[0-9A-F]{6})\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), polyline); it != std::sregex_iterator(); ++it) {
    ++contents.polylinesByColour[(*it)[1]];
  }
  return contents;
}

std::string Hex(std::uint32_t rgb) {
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", static_cast<unsigned>(rgb));
  return text;
}

TEST_F(PlotFiles, SvgIsValidXmlWithOneCurveAGroupAndTheTextsOfThePlot) {
  if (RunShellCommand("command -v xmllint").empty()) GTEST_SKIP() << "xmllint is not installed";
  state.BuildFourGroups();
  state.files = {"four.svg"};
  state.PlotWithOneKey(console);
  const std::string svg = ReadBytes("four.svg");
  const std::string check = RunShellCommand("xmllint --noout four.svg 2>&1 && echo valid");
  EXPECT_EQ(check, "valid\n");
  EXPECT_NE(svg.find("viewBox=\"0 0 640 200\""), std::string::npos);
  const SvgContents contents = ReadSvg(svg);
  // The group colours of the screen: 9, 4, 2 and 5, on paper.
  for (int colour : {9, 4, 2, 5}) EXPECT_EQ(contents.polylinesByColour.count(Hex(PaperColour(colour))), 1u) << colour;
  for (const auto& [colour, count] : contents.polylinesByColour) EXPECT_EQ(count, 1) << colour;
  EXPECT_EQ(contents.polylinesByColour.size(), 4u);
  const std::set<std::string> texts(contents.texts.begin(), contents.texts.end());
  for (const char* expected : {"FOUR GROUPS", "% CUMULATIVE SURVIVAL", "TIME (DAYS)", "ALPHA", "BETA", "GAMMA",
                               "DELTA", "  0", "100", "0", "15", "30"}) {
    EXPECT_EQ(texts.count(expected), 1u) << expected;
  }
  EXPECT_EQ(contents.texts.size(), PlotCanvas().Texts().size());
  // Each text stretched over its 8 x 8 cells, its blanks kept: the
  // right-aligned survival labels keep their places.
  EXPECT_NE(svg.find("<svg xmlns=\"http://www.w3.org/2000/svg\" xml:space=\"preserve\""), std::string::npos);
  const std::regex lengths("textLength=\"([0-9]+)\"[^>]*>([^<]*)</text>");
  int stretched = 0;
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), lengths); it != std::sregex_iterator(); ++it, ++stretched) {
    EXPECT_EQ(std::stoi((*it)[1]), 8 * static_cast<int>((*it)[2].length())) << (*it)[2];
  }
  EXPECT_EQ(stretched, static_cast<int>(contents.texts.size()));
  // Every symbol's strokes in a group of their own: 16 cases, 4 legend entries.
  std::size_t symbols = 0;
  for (std::size_t at = svg.find("<g class=\"symbol\">"); at != std::string::npos;
       at = svg.find("<g class=\"symbol\">", at + 1)) {
    ++symbols;
  }
  EXPECT_EQ(symbols, PlotCanvas().Symbols().size());
  EXPECT_EQ(symbols, 20u);
}

TEST_F(PlotFiles, SvgEscapesTheMarkupCharactersOfATitle) {
  if (RunShellCommand("command -v xmllint").empty()) GTEST_SKIP() << "xmllint is not installed";
  state.BuildLeukemia();
  state.settings.title = "A<B & \"C\" \x81";  // and a PC character beyond ASCII
  state.files = {"title.svg"};
  state.PlotWithOneKey(console);
  EXPECT_EQ(RunShellCommand("xmllint --noout title.svg 2>&1 && echo valid"), "valid\n");
  EXPECT_NE(ReadBytes("title.svg").find(">A&lt;B &amp; \"C\" \xC3\xBC</text>"), std::string::npos);
}

TEST_F(PlotFiles, PngOfTheExampleIsTheReviewedPictureInColourAndSmall) {
  state.BuildLeukemia();
  state.files = {"leukemia.png"};
  state.PlotWithOneKey(console);
  const std::string bytes = ReadBytes("leukemia.png");
  EXPECT_LT(bytes.size(), 50000u);
  // Deflated at the default level (zlib's level 6, FLEVEL 2 in the stream
  // header): the highest level takes six times as long.
  const std::size_t idat = bytes.find("IDAT");
  ASSERT_NE(idat, std::string::npos);
  ASSERT_GT(bytes.size(), idat + 6);
  EXPECT_EQ(static_cast<unsigned char>(bytes[idat + 5]) >> 6, 2) << "the zlib header's compression level";
  DecodedPng png = DecodePng(bytes);
  ASSERT_TRUE(png.valid) << png.error;
  ASSERT_EQ(png.width, 1280u);
  ASSERT_EQ(png.height, 400u);
  // The reviewed picture, each of its pixels 2 x 2 and in its colour.
  const std::string pbm = ReadSourceFile("tests/golden/survival_plot_leukemia_" + std::to_string(RealBits) + ".pbm");
  const std::size_t header = std::string("P4\n640 200\n").size();
  ASSERT_EQ(pbm.size(), header + 80 * 200);
  int differences = 0;
  std::map<std::uint32_t, int> inks;
  for (std::uint32_t y = 0; y < 400; ++y) {
    for (std::uint32_t x = 0; x < 1280; ++x) {
      const int px = static_cast<int>(x / 2), py = static_cast<int>(y / 2);
      const bool set = (static_cast<unsigned char>(pbm[header + py * 80 + px / 8]) >> (7 - px % 8)) & 1;
      const std::uint32_t expected = set ? PaperColour(PlotCanvas().PixelColour(px, py)) : 0xFFFFFF;
      differences += png.At(x, y) != expected ? 1 : 0;
      if (set) ++inks[png.At(x, y)];
    }
  }
  EXPECT_EQ(differences, 0);
  // Black axes and texts and the two groups' colours.
  EXPECT_GT(inks[0x000000], 0);
  EXPECT_GT(inks[PaperColour(9)], 0);
  EXPECT_GT(inks[PaperColour(4)], 0);
  EXPECT_EQ(inks.size(), 3u);
}

TEST_F(PlotFiles, EachPlotOfTheRunHasItsOwnFile) {
  state.BuildLeukemia();
  state.files = {"plot.svg"};
  state.PlotWithOneKey(console);
  state.settings.title = "SECOND";
  state.PlotWithOneKey(console);
  state.settings.title = "THIRD";
  state.PlotWithOneKey(console);
  EXPECT_NE(ReadBytes("plot.svg").find("6-MP VERSUS PLACEBO"), std::string::npos);
  EXPECT_NE(ReadBytes("plot-2.svg").find(">SECOND<"), std::string::npos);
  EXPECT_NE(ReadBytes("plot-3.svg").find(">THIRD<"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists("plot-4.svg"));
}

TEST_F(PlotFiles, APlotThatCannotBeShownIsStillWritten) {
  state.BuildLeukemia();
  setenv("VERTAL_GRAPHICS", "off", 1);
  state.files = {"unseen.png"};
  state.PlotWithOneKey(console);  // the key for the graphics error
  EXPECT_EQ(Row(3), "Graphics error: Graphics switched off by VERTAL_GRAPHICS=off");
  DecodedPng png = DecodePng(ReadBytes("unseen.png"));
  ASSERT_TRUE(png.valid) << png.error;
  EXPECT_EQ(png.At(2 * 64, 2 * 172), 0x000000u);  // the frame's corner
}

TEST_F(PlotFiles, AFileThatCannotBeWrittenIsToldAndTheRunGoesOn) {
  state.BuildLeukemia();
  struct Case {
    const char* name;
    const char* failOpen;
    const char* failWrite;
    const char* reason;
  };
  const Case cases[] = {
      {"missing/plot.png", "", "", "No such file or directory"},
      {"locked.svg", "locked", "", "Permission denied"},
      {"full.png", "", "full", "No space left on device"},
  };
  for (const Case& c : cases) {
    FaultyOutputSystem output;
    output.failOpen = c.failOpen;
    output.failWrite = c.failWrite;
    state.files = {c.name};
    ClearOutputFailures();
    state.PlotWithOneKey(console);  // takes the plot's key only: a key script goes on in step
    EXPECT_EQ(TakeOutputNotices(),
              std::string("the plot file ") + c.name + " could not be written: " + c.reason + "\n");
    EXPECT_EQ(OutputFailures().size(), 1u) << c.name;  // for standard error and the exit code
    EXPECT_FALSE(std::filesystem::exists(c.name)) << c.name;  // no cut-off picture is left
    ClearOutputFailures();
    ConsoleClear();
  }
}

// zlib failing for want of memory: at its usual level only, the rows are
// stored uncompressed and the picture is whole; at every level, no file is
// written and the failure is told like an unwritable file.
int CompressOnlyStored(unsigned char* out, unsigned long* outSize, const unsigned char* in, unsigned long inSize,
                       int level) {
  if (level != 0) return -4;  // Z_MEM_ERROR
  return compress2(out, outSize, in, inSize, level);
}
int CompressNever(unsigned char*, unsigned long*, const unsigned char*, unsigned long, int) { return -4; }

TEST_F(PlotFiles, APictureThatCannotBeCompressedIsNotWritten) {
  state.BuildLeukemia();
  const struct {
    const char* name;
    CompressCall call;
    bool written;
  } cases[] = {{"stored.png", CompressOnlyStored, true}, {"nomemory.png", CompressNever, false}};
  for (const auto& c : cases) {
    UseCompressCall(c.call);
    state.files = {c.name};
    ClearOutputFailures();
    state.PlotWithOneKey(console);
    UseCompressCall(nullptr);
    EXPECT_EQ(std::filesystem::exists(c.name), c.written) << c.name;
    if (c.written) {
      DecodedPng png = DecodePng(ReadBytes(c.name));
      EXPECT_TRUE(png.valid) << png.error;
      EXPECT_TRUE(OutputFailures().empty());
    } else {
      ASSERT_EQ(OutputFailures().size(), 1u);
      EXPECT_EQ(OutputFailures()[0],
                std::string("the plot file ") + c.name + " could not be written: the picture could not be compressed (out of memory)");
    }
    ClearOutputFailures();
    ConsoleClear();
  }
}

// ---- The caption's first column and the legend's row -------------------------

// The caption's glyph rows 0 face the left edge: they are screen column 0.
TEST_F(PlotFiles, TheCaptionsFirstColumnIsOnThePictureInEveryRendering) {
  state.BuildLeukemia();
  state.files = {"caption.png"};
  state.PlotWithOneKey(console);
  const std::string caption = "% CUMULATIVE SURVIVAL";
  const int top = 17, bottom = top + 8 * static_cast<int>(caption.size()) - 1;
  DecodedPng png = DecodePng(ReadBytes("caption.png"));
  ASSERT_TRUE(png.valid) << png.error;
  int inkInColumn0 = 0;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    const std::uint8_t firstRow = GlyphRows(static_cast<unsigned char>(caption[i]))[0];
    const int characterBottom = bottom - 8 * static_cast<int>(i);  // read upwards
    for (int c = 0; c < 8; ++c) {
      const bool set = firstRow & (0x80 >> c);
      const int y = characterBottom - c;
      EXPECT_EQ(PlotCanvas().Pixel(0, y), set) << caption[i] << " " << c;
      for (std::uint32_t dx : {0u, 1u}) {
        EXPECT_EQ(png.At(dx, 2 * y) != 0xFFFFFF, set) << caption[i] << " " << c;
      }
      inkInColumn0 += set ? 1 : 0;
    }
  }
  EXPECT_GT(inkInColumn0, 20);  // the capitals' tops
  // The cells: the caption down the first column, from its nearest row.
  const auto cells = RenderCells(PlotCanvas());
  std::u32string column;
  for (int row = 2; row < 2 + static_cast<int>(caption.size()); ++row) column += cells[row][0];
  EXPECT_EQ(column, U"% CUMULATIVE SURVIVAL");
  // The vector picture: the text's box from x 0, its baseline at 7.
  EXPECT_NE(SvgImage(PlotCanvas()).find("<text transform=\"translate(7 185) rotate(-90)\""), std::string::npos);
}

int InkInRow(const Canvas& canvas, int y, int left, int right) {
  int count = 0;
  for (int x = left; x <= right; ++x) count += canvas.Pixel(x, y) ? 1 : 0;
  return count;
}

TEST_F(PlotFiles, OneFreePixelRowBetweenTheTimeLabelsAndTheLegendOfFourGroups) {
  state.BuildFourGroups();
  state.files = {"legend.png"};
  state.PlotWithOneKey(console);
  const Canvas& canvas = PlotCanvas();
  EXPECT_GT(InkInRow(canvas, 183, 56, 600), 0);  // the time labels' last row
  EXPECT_EQ(InkInRow(canvas, 184, 0, 639), 0);   // the free row
  EXPECT_GT(InkInRow(canvas, 185, 96, 430), 0);  // the labels' first row
  EXPECT_EQ(InkInRow(canvas, 192, 0, 429), 0);   // nothing of the legend below its labels
  DecodedPng png = DecodePng(ReadBytes("legend.png"));
  ASSERT_TRUE(png.valid) << png.error;
  for (std::uint32_t y : {368u, 369u}) {
    for (std::uint32_t x = 0; x < 1280; ++x) EXPECT_EQ(png.At(x, y), 0xFFFFFFu) << x << "," << y;
  }
  // In the cells the time labels and the legend are rows of their own.
  const auto cells = RenderCells(canvas);
  EXPECT_EQ(cells[22].substr(8, 3), U"0  ");
  EXPECT_EQ(cells[23].substr(12, 5), U"ALPHA");
}

}  // namespace
