// Loading a library at its first use.
#include "import/library_loading.h"

#include <dlfcn.h>

#include <map>

// Keeps handles by file name for the life of the process and never closes them; a failed load is
// not remembered, so the next call tries again.
void* LoadLibraryOnce(const LoadableLibrary& library, std::string& problem) {
  static std::map<std::string, void*> loaded;
  const auto found = loaded.find(library.fileName);
  if (found != loaded.end()) return found->second;
  void* handle = dlopen(library.fileName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    // Fetched at once, as a later dl call may replace the message.
    const char* why = dlerror();
    problem = std::string("this program needs the library ") + library.fileName + " " + library.purpose +
              "; install the Debian package " + library.package + (why ? std::string(" (") + why + ")" : "");
    return nullptr;
  }
  loaded.emplace(library.fileName, handle);
  return handle;
}

void* LibrarySymbol(void* handle, const char* name) { return dlsym(handle, name); }
