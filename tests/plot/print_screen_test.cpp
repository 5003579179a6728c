/*
 * Tests where a survival plot goes when the report's destination is the printer, a file or the
 * screen. Each test sets the destination and the printer's environment variables, plots the
 * example data through the fixture, then reads back the file left in a scratch directory. A
 * printed picture is compared with the canvas the plot was drawn on, so the check must follow the
 * plot.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "plot/canvas.h"
#include "plot/graphics_screen.h"
#include "plot/plot_fixture.h"
#include "plot/png_reading.h"
#include "plot/survival_plot.h"
#include "support/scratch_directory.h"
#include "support/scripted_console.h"

namespace {

// The picture as the printer gets it: black on white, each pixel 2 x 2,
// and compressed.
void ExpectPrintedPicture(const std::string& png) {
  DecodedPng picture = DecodePng(png);
  ASSERT_TRUE(picture.valid) << picture.error;
  // The loops below index the decoded bytes by these sizes, so a mismatch has to return here
  // first.
  ASSERT_EQ(picture.width, 1280u);
  ASSERT_EQ(picture.height, 400u);
  // Counted rather than expected one by one: a wrong picture gives one failure, not up to 512000.
  int differences = 0;
  for (std::uint32_t y = 0; y < 400; ++y) {
    for (std::uint32_t x = 0; x < 1280; ++x) {
      // Halving maps each 2 x 2 block to one canvas pixel: (6, 4) to (7, 5) all read (3, 2).
      std::uint32_t expected = PlotCanvas().Pixel(x / 2, y / 2) ? 0x000000 : 0xFFFFFF;
      differences += picture.At(x, y) != expected ? 1 : 0;
    }
  }
  EXPECT_EQ(differences, 0);
  // At one bit a pixel the image takes 64000 bytes uncompressed.
  EXPECT_LT(png.size(), 50000u);
}

class PrintedPlot : public ::testing::Test {
 protected:
  PrintedPlot() {
    state.BuildLeukemia();
    state.settings.outputDestination = ReportDestination::Printer;
  }
  ~PrintedPlot() override {
    // The environment outlives the test, so later tests would otherwise inherit these.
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
  state.Plot();  // no key in the script: any wait would end the input
  EXPECT_EQ(console.device.bells, 1);
  ExpectPrintedPicture(ReadBytes(job));
  EXPECT_EQ(ScreenDump(), "");  // printed: nothing to tell
}

TEST_F(PrintedPlot, APrinterRedirectedToAFileGetsThePictureBesideItNamedOnTheScreen) {
  const std::filesystem::path redirect = directory / "printer.txt";
  setenv("VERTAL_PRINTER", redirect.c_str(), 1);
  console.device.AddKeys("x");  // for the notice after the plot, not for the plot
  state.Plot();
  EXPECT_EQ(console.device.KeysLeft(), 0u);
  const std::filesystem::path picture = directory / "printer-001.PNG";
  ExpectPrintedPicture(ReadBytes(picture));
  EXPECT_NE(ScreenDump().find("The plot was written to the file " + picture.string() + "."),
            std::string::npos)
      << ScreenDump();
}

TEST_F(PrintedPlot, TheScreenAndAFileDestinationWaitForTheKeyAndPrintNothing) {
  const std::filesystem::path job = directory / "job.png";
  // With a working print command set, a job sent by mistake would leave a file.
  setenv("VERTAL_PRINTER_COMMAND", ("tee " + job.string()).c_str(), 1);
  for (ReportDestination destination : {ReportDestination::Screen, ReportDestination::File}) {
    state.settings.outputDestination = destination;
    state.settings.outputName = "REPORT.TXT";
    SCOPED_TRACE(static_cast<int>(destination));
    state.PlotWithOneKey(console);
    EXPECT_FALSE(std::filesystem::exists(job));
  }
}

}  // namespace
