// The plot in a window of its own (SDL2), the 640 x 200 picture scaled
// with its aspect kept; a key in the window or in the terminal ends the
// wait. Built only when CMake found SDL2's headers. The library, with the
// forty-odd libraries it pulls in, is loaded when a window is first wanted,
// so every run without one starts and ends without it, and a machine
// without it still runs the program.
#include "plot/picture_display.h"

#if defined(VERTAL_HAVE_SDL2)

#define SDL_MAIN_HANDLED
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/library_loading.h"
#include "base/real_types.h"
#include "console/console.h"
#include "console/key_record.h"
#include "console/screen_setup.h"
#include "plot/canvas.h"
#include "plot/image_files.h"

namespace {

// The SDL functions the window uses, found in the library once loaded.
#define VERTAL_SDL_FUNCTIONS(F)                                                                   \
  F(SDL_CreateRenderer) F(SDL_CreateTexture) F(SDL_CreateWindow) F(SDL_Delay)                    \
  F(SDL_DestroyRenderer) F(SDL_DestroyTexture) F(SDL_DestroyWindow) F(SDL_GetDesktopDisplayMode) \
  F(SDL_GetCurrentVideoDriver) F(SDL_GetError) F(SDL_InitSubSystem) F(SDL_PollEvent)             \
  F(SDL_QuitSubSystem) F(SDL_RaiseWindow) F(SDL_RenderClear) F(SDL_RenderCopy)                   \
  F(SDL_RenderPresent) F(SDL_RenderSetLogicalSize) F(SDL_SetHint) F(SDL_SetRenderDrawColor)      \
  F(SDL_UpdateTexture)

VERTAL_LIBRARY_FUNCTIONS(SdlLibrary, VERTAL_SDL_FUNCTIONS);

SdlLibrary sdl;
bool sdlLoaded = false;

// Loads the library and every function; false with the loader's text.
bool LoadSdl(std::string& detail) {
  if (sdlLoaded) return true;
  LibraryProblem problem;
  if (!LoadLibraryFunctions({VERTAL_SDL2_LIBRARY, "libsdl2-2.0-0", "to show the plot in a window", "the window"},
                            sdl, problem)) {
    detail = problem.detail;
    return false;
  }
  sdlLoaded = true;  // kept loaded to the end: its windows may come again
  return true;
}

bool videoReady = false;
constexpr int PreferredScale = 2;
constexpr int PollMs = 15;

class WindowPicture : public PictureDisplay {
 public:
  WindowPicture(SDL_Window* window, SDL_Renderer* renderer, SDL_Texture* texture)
      : window_(window), renderer_(renderer), texture_(texture) {}
  ~WindowPicture() override { Close(); }

  // Each stroke and text in its colour, as the cells show them; white on
  // black where the terminal is monochrome (NO_COLOR) as the cells are.
  void Show(const Canvas& canvas) override {
    const ConsoleDevice* device = ConsoleCurrentDevice();
    const std::vector<std::uint32_t> pixels = ScreenPixels(canvas, !device || device->Colour());
    sdl.SDL_UpdateTexture(texture_, nullptr, pixels.data(), Canvas::Width * 4);
    Redraw();
  }

  void WaitForKey() override {
    ConsoleShowAll();
    ConsoleDevice* device = ConsoleCurrentDevice();
    for (;;) {
      SDL_Event event;
      while (sdl.SDL_PollEvent(&event)) {
        if (event.type == SDL_KEYDOWN || event.type == SDL_QUIT) {
          RecordKeyOutsideConsole();  // a replay reads a key here
          return;
        }
        if (event.type == SDL_WINDOWEVENT) Redraw();
      }
      if (!device) {
        sdl.SDL_Delay(PollMs);
      } else if (device->KeyWaiting(PollMs)) {
        ReadKeyCode();
        return;
      }
    }
  }

  void Close() override {
    if (texture_) sdl.SDL_DestroyTexture(texture_);
    if (renderer_) sdl.SDL_DestroyRenderer(renderer_);
    if (window_) sdl.SDL_DestroyWindow(window_);
    texture_ = nullptr;
    renderer_ = nullptr;
    window_ = nullptr;
    if (videoReady) sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoReady = false;
  }

 private:
  void Redraw() {
    sdl.SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    sdl.SDL_RenderClear(renderer_);
    sdl.SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    sdl.SDL_RenderPresent(renderer_);
  }

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_;
};

// Twice the layout's size where the desktop has room, smaller where not.
int WindowScale() {
  SDL_DisplayMode mode;
  if (sdl.SDL_GetDesktopDisplayMode(0, &mode) != 0) return PreferredScale;
  int fits = std::min(mode.w * 9 / 10 / Canvas::Width, mode.h * 9 / 10 / Canvas::Height);
  return std::clamp(fits, 1, PreferredScale);
}

// Without a display SDL falls back to drivers that draw where nobody sees.
bool InvisibleVideoDriver() {
  const char* name = sdl.SDL_GetCurrentVideoDriver();
  const std::string driver = name ? name : "";
  return driver.empty() || driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

}  // namespace

bool WindowsBuiltIn() { return true; }

bool PrepareWindowSystem(std::string& detail) {
  if (videoReady) return true;
  if (!LoadSdl(detail)) return false;
  // The program's own handlers restore the terminal on SIGINT and SIGTERM.
  sdl.SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (sdl.SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    detail = sdl.SDL_GetError();
    return false;
  }
  videoReady = true;
  return true;
}

std::unique_ptr<PictureDisplay> OpenWindowDisplay(std::string& detail) {
  if (!PrepareWindowSystem(detail)) return nullptr;
  if (InvisibleVideoDriver()) {
    sdl.SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoReady = false;
    detail = "no display was found";
    return nullptr;
  }
  int scale = WindowScale();
  std::string title = std::string(ProgramName()) + " - survival curves";
  SDL_Window* window = sdl.SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                            Canvas::Width * scale, Canvas::Height * scale,
                                            SDL_WINDOW_RESIZABLE);
  SDL_Renderer* renderer = window ? sdl.SDL_CreateRenderer(window, -1, 0) : nullptr;
  if (window && !renderer) renderer = sdl.SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_Texture* texture = nullptr;
  if (renderer) {
    sdl.SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");  // sharp pixels
    sdl.SDL_RenderSetLogicalSize(renderer, Canvas::Width, Canvas::Height);  // keeps the aspect
    texture = sdl.SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    Canvas::Width, Canvas::Height);
  }
  if (!texture) {
    detail = sdl.SDL_GetError();
    WindowPicture cleanup(window, renderer, nullptr);
    return nullptr;
  }
  sdl.SDL_RaiseWindow(window);
  return std::make_unique<WindowPicture>(window, renderer, texture);
}

#else

bool WindowsBuiltIn() { return false; }

bool PrepareWindowSystem(std::string& detail) {
  detail = "built without SDL2";
  return false;
}

std::unique_ptr<PictureDisplay> OpenWindowDisplay(std::string& detail) {
  detail = "built without SDL2";
  return nullptr;
}

#endif
