// Loading the cairo functions the figure draws with.
#include "plot/cairo_library.h"

#include <cstdlib>

namespace {

CairoLibrary cairo;
bool cairoLoaded = false;

using ReleaseCall = void (*)();
ReleaseCall resetCairo = nullptr;       // cairo_debug_reset_static_data
ReleaseCall finishFontconfig = nullptr;  // FcFini, of the fontconfig cairo loaded

// At the end, cairo's font caches and then fontconfig's configuration are
// given back, cairo's first as they hold fontconfig's: a run that drew a
// figure ends holding nothing, as every other run does.
void ReleaseCairo() {
  if (resetCairo) resetCairo();
  if (finishFontconfig) finishFontconfig();
}

}  // namespace

const CairoLibrary* LoadCairo(std::string& detail) {
  if (cairoLoaded) return &cairo;
  LibraryProblem problem;
  void* library = LoadLibraryFunctions(
      {VERTAL_CAIRO_LIBRARY, "libcairo2", "to draw a figure", "the figure"}, cairo, problem);
  if (!library) {
    detail = problem.detail;
    return nullptr;
  }
  cairoLoaded = true;  // kept to the end: every pass may draw a figure
  resetCairo = reinterpret_cast<ReleaseCall>(LibrarySymbol(library, "cairo_debug_reset_static_data"));
  finishFontconfig = reinterpret_cast<ReleaseCall>(LibrarySymbol(library, "FcFini"));
  std::atexit(ReleaseCairo);
  return &cairo;
}
