// The plot's print-screen: the graphics screen as a picture for paper
// (black on white, at twice the layout's size) handed to the printer as
// one PNG image job; the spooler prints it, or where the printer is
// redirected to a file the picture is written to a file beside it.
#include "plot/print_screen.h"

#include <optional>
#include <string>

#include "console/printer.h"
#include "plot/graphics_screen.h"
#include "plot/image_files.h"

namespace {

constexpr int PrintScale = 2;

// Told once the text screen is back.
std::optional<PrintResult> pendingResult;

}  // namespace

void PrintScreen() {
  const std::string picture = PngImage(PlotCanvas(), PrintScale, PictureInk::Black);
  if (picture.empty()) {
    PrintResult failed;
    failed.problem = "the picture could not be compressed (out of memory)";
    failed.keepProblem = failed.problem;
    pendingResult = failed;
    return;
  }
  pendingResult = SendPrintJob({picture, "image/png", ".PNG"});
}

void TellPrintScreenResult() {
  if (!pendingResult) return;
  const PrintResult result = *pendingResult;
  pendingResult.reset();
  TellPrintResult(result, "plot");
}
