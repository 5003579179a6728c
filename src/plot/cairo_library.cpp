// dlopen and dlsym of the cairo functions the figure draws with.
#include "plot/cairo_library.h"

#include <dlfcn.h>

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
  void* library = dlopen(VERTAL_CAIRO_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (!library) {
    const char* why = dlerror();
    detail = why ? why : "cannot load " VERTAL_CAIRO_LIBRARY;
    return nullptr;
  }
  CairoLibrary found;
  bool complete = true;
#define VERTAL_CAIRO_FIND(name)                                                  \
  found.name = reinterpret_cast<decltype(found.name)>(dlsym(library, #name));   \
  complete = complete && found.name != nullptr;
  VERTAL_CAIRO_FUNCTIONS(VERTAL_CAIRO_FIND)
#undef VERTAL_CAIRO_FIND
  if (!complete) {
    detail = VERTAL_CAIRO_LIBRARY " lacks a function the figure needs";
    dlclose(library);
    return nullptr;
  }
  cairo = found;
  cairoLoaded = true;  // kept to the end: every pass may draw a figure
  resetCairo = reinterpret_cast<ReleaseCall>(dlsym(library, "cairo_debug_reset_static_data"));
  finishFontconfig = reinterpret_cast<ReleaseCall>(dlsym(library, "FcFini"));
  std::atexit(ReleaseCairo);
  return &cairo;
}
