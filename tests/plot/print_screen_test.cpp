#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "plot/canvas.h"
#include "plot/plot_fixture.h"
#include "plot/png_reading.h"
#include "plot/survival_plot.h"
#include "run/analysis_state.h"
#include "support/scratch_directory.h"
#include "support/scripted_console.h"

namespace {

std::string FileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The picture as the printer gets it: black on white, each pixel 2 x 2.
void ExpectPrintedPicture(const std::string& png) {
  PngContents contents = ReadPng(png);
  ASSERT_TRUE(contents.valid);
  ASSERT_EQ(contents.width, 1280u);
  ASSERT_EQ(contents.height, 400u);
  ASSERT_EQ(contents.pixels.size(), 400u * 1281u);
  int differences = 0;
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 1280; ++x) {
      char expected = PlotCanvas().Pixel(x / 2, y / 2) ? '\x00' : '\xFF';
      differences += contents.pixels[y * 1281 + 1 + x] != expected ? 1 : 0;
    }
  }
  EXPECT_EQ(differences, 0);
}

class PrintedPlot : public ::testing::Test {
 protected:
  PrintedPlot() {
    BuildLeukemiaState();
    analysis.outputName = "PRN";
  }
  ~PrintedPlot() override {
    unsetenv("VERTAL_PRINTER");
    unsetenv("VERTAL_PRINTER_COMMAND");
  }
  ScratchDirectory scratch;
  const std::filesystem::path directory = scratch.Path();
  PlotTestState state;
  ScriptedConsole console;
};

TEST_F(PrintedPlot, TheSpoolerGetsAPictureAndThePlotDoesNotWait) {
  const std::string job = (directory / "job.png").string();
  setenv("VERTAL_PRINTER_COMMAND", ("tee " + job).c_str(), 1);
  PlotBuiltState();  // no key in the script: any wait would end the input
  EXPECT_EQ(console.device.bells, 1);
  ExpectPrintedPicture(FileBytes(job));
  EXPECT_EQ(ScreenDump(), "");  // printed: nothing to tell
}

TEST_F(PrintedPlot, APrinterRedirectedToAFileGetsThePictureBesideItNamedOnTheScreen) {
  const std::filesystem::path redirect = directory / "printer.txt";
  setenv("VERTAL_PRINTER", redirect.c_str(), 1);
  console.device.AddKeys("x");  // for the notice after the plot, not for the plot
  PlotBuiltState();
  EXPECT_EQ(console.device.KeysLeft(), 0u);
  const std::filesystem::path picture = directory / "printer-001.PNG";
  ExpectPrintedPicture(FileBytes(picture));
  EXPECT_NE(ScreenDump().find("The plot was written to the file " + picture.string() + "."),
            std::string::npos)
      << ScreenDump();
}

TEST_F(PrintedPlot, TheScreenAndAFileDestinationWaitForTheKeyAndPrintNothing) {
  const std::filesystem::path job = directory / "job.png";
  setenv("VERTAL_PRINTER_COMMAND", ("tee " + job.string()).c_str(), 1);
  for (const char* destination : {"CON", "REPORT.TXT"}) {
    analysis.outputName = destination;
    console.device.AddKeys("x");
    PlotBuiltState();
    EXPECT_EQ(console.device.KeysLeft(), 0u) << destination;
    EXPECT_FALSE(std::filesystem::exists(job)) << destination;
  }
}

}  // namespace
