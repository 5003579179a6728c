// dlopen and dlsym of the cairo functions the figure draws with.
#include "plot/cairo_library.h"

#include <dlfcn.h>

namespace {

CairoLibrary cairo;
bool cairoLoaded = false;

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
  return &cairo;
}
