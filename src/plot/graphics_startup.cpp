// Graphics start-up: detect the display, make it ready, start it; the
// failure messages of each step.
#include "plot/graphics_startup.h"

#include <string>

#include "console/console.h"
#include "console/screen_setup.h"
#include "plot/graphics_screen.h"
#include "plot/graphics_device.h"

// Takes the shared graphics screen through Detect, Register and Start, and stops for a key after
// any failure, once its message is written to the console. The extent is filled at the end for the
// plot to read.
ScreenExtent screenExtent;

namespace {

std::string_view FamilyName(int driver) {
  switch (driver) {
    case GraphicsDriver::Window: return "Window";
    case GraphicsDriver::Sixel: return "Sixel";
    case GraphicsDriver::TerminalCells: return "Terminal";
    case GraphicsDriver::TranscriptCells: return "Transcript";
    default: return "None";
  }
}

}  // namespace

GraphicsDevice& Graphics() { return PlotScreen(); }

void ShowDriverError(std::string_view familyName) {
  GraphicsDevice& graphics = Graphics();
  ConsoleGoto(1, 25);
  ConsoleClearToEndOfLine();
  // The text is looked up from the current result, so this must run before another start replaces
  // it.
  ConsoleWrite(std::string(familyName) + ": " + graphics.ErrorText(graphics.Result()));
  Beep();
  WaitForKey();
}

void StartGraphics(bool& failed) {
  GraphicsDevice& graphics = Graphics();
  int driver = GraphicsDriver::Detect, mode = 0;
  graphics.Detect(driver, mode);
  // A driver of None passes this step, and its reason is reported after Start instead.
  if (graphics.Register(driver) < 0) {
    ShowDriverError(FamilyName(driver));
    failed = true;
    return;
  }
  graphics.Start(driver, mode);
  failed = false;
  int result = graphics.Result();
  if (result != GraphicsResult::Ok) {
    ConsoleLineEnd();
    ConsoleLineEnd();
    ConsoleWrite("Graphics error: " + graphics.ErrorText(result));
    Beep();
    WaitForKey();
    failed = true;
  }
  // Also reached when Start failed; only a failed Register leaves the extent untouched.
  screenExtent.maxX = graphics.MaxX();
  screenExtent.maxY = graphics.MaxY();
}

// Removes spaces only, not tabs; a text of nothing but spaces ends up empty.
void StripLeadingBlanks(std::string& text) {
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
}
