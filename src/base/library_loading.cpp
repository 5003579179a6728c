// Opening a library at its first use, and what to say when it cannot be.
#include "base/library_loading.h"

#include <dlfcn.h>

// RTLD_NOW resolves the library's functions here, so an unresolved one fails the opening and not a
// later call.
void* OpenLibrary(const LoadableLibrary& library, LibraryProblem& problem) {
  void* handle = dlopen(library.fileName, RTLD_NOW | RTLD_LOCAL);
  if (handle) return handle;
  // Reading dlerror clears it, so it is called once and its text serves both strings.
  const char* why = dlerror();
  problem.detail = why ? why : std::string("cannot load ") + library.fileName;
  problem.message = std::string("this program needs the library ") + library.fileName + " " + library.purpose +
                    "; install the Debian package " + library.package + (why ? std::string(" (") + why + ")" : "");
  return nullptr;
}

void CloseLibrary(void* handle) { dlclose(handle); }

void* LibrarySymbol(void* handle, const char* name) { return dlsym(handle, name); }

// The detail reads, for example, "libreadstat.so.1 lacks a function this program needs".
LibraryProblem LacksFunction(const LoadableLibrary& library) {
  LibraryProblem problem;
  problem.detail = std::string(library.fileName) + " lacks a function " + library.neededBy + " needs";
  problem.message = "the library " + problem.detail;
  return problem;
}
