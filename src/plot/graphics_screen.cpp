// Starting the display that shows the canvas, the error texts of a start
// that fails, and the close back to the text screen.
#include "plot/graphics_screen.h"

#include "plot/picture_display.h"

// Carries a display from detection to closing, in the order Detect, Register, Start, Show, Close.
// Detect leaves behind its reason, detail text and probed driver, which the later steps read, and
// the result code tells how the last step that set it went. Strokes go to the canvas whether or
// not a display is open; Show hands the canvas over.
GraphicsScreen::GraphicsScreen()
    : result_(GraphicsResult::NotStarted),
      detectedReason_(GraphicsResult::NotDetected),
      probedDriver_(GraphicsDriver::None),
      driver_(GraphicsDriver::None) {}
GraphicsScreen::~GraphicsScreen() = default;

// Built on the first call and shared by all later ones.
GraphicsScreen& PlotScreen() {
  static GraphicsScreen screen;
  return screen;
}

Canvas& PlotCanvas() { return PlotScreen().Picture(); }

void GraphicsScreen::Detect(int& driver, int& mode) {
  DisplayChoice choice = ChooseDisplay();
  driver = choice.driver;
  mode = 0;
  detectedReason_ = choice.reason;
  detail_ = choice.detail;
  // Remembered only if detection really tried the display, so that Register can skip preparing it
  // a second time.
  probedDriver_ = choice.probed ? choice.driver : GraphicsDriver::None;
}

int GraphicsScreen::Register(int driver) {
  if (driver == GraphicsDriver::None) return 0;  // nothing to register
  if (driver == probedDriver_) return 0;
  std::string detail;
  int code = PrepareDisplay(driver, detail);
  if (code < 0) {
    // Only a failure is recorded here; on success the result keeps its earlier value until Start
    // sets it.
    result_ = code;
    detail_ = detail;
  }
  return code;
}

void GraphicsScreen::Start(int driver, int /*mode*/) {
  // The previous display is released before another is opened, so two are never held at once.
  display_.reset();
  driver_ = driver;
  if (driver == GraphicsDriver::None) {
    // Reports why detection found nothing, for example that graphics are switched off.
    result_ = detectedReason_;
    return;
  }
  std::string detail;
  display_ = OpenDisplay(driver, detail);
  if (!display_) {
    result_ = GraphicsResult::NoDisplayServer;
    detail_ = detail;
    return;
  }
  // Reached only once a display is open, so a failed start leaves the old picture on the canvas.
  canvas_.Clear();
  result_ = GraphicsResult::Ok;
}

std::string GraphicsScreen::ErrorText(int code) const {
  std::string withDetail = detail_.empty() ? "" : " (" + detail_ + ")";
  switch (code) {
    case GraphicsResult::Ok: return "No error";
    case GraphicsResult::NotStarted: return "Graphics not started";
    case GraphicsResult::NotDetected: return "Graphics hardware not detected";
    case GraphicsResult::SwitchedOff: return "Graphics switched off by VERTAL_GRAPHICS=off";
    case GraphicsResult::UnknownSetting:
      return "VERTAL_GRAPHICS=" + detail_ + " is not auto, window, sixel, cells or off";
    case GraphicsResult::NoDisplayServer: return "No display server for a window" + withDetail;
    case GraphicsResult::NoWindowSupport: return "This program was built without windows (SDL2)";
    case GraphicsResult::NoSixel: return "The terminal does not answer that it shows sixel images";
    case GraphicsResult::NoTerminal: return "No terminal to draw the plot in";
    default: return "Graphics error code " + std::to_string(code);
  }
}

void GraphicsScreen::Show() {
  if (display_) display_->Show(canvas_);
}

void GraphicsScreen::WaitForKey() {
  if (display_) display_->WaitForKey();
}

// Harmless when nothing is open. The canvas and driver_ stay as they were, so Driver still names
// the last start's family.
void GraphicsScreen::Close() {
  if (display_) display_->Close();
  display_.reset();
  result_ = GraphicsResult::NotStarted;
}
