// Libraries that only some runs need, loaded at their first use (dlopen)
// and kept loaded to the end, so that every other run starts with the C
// run-time alone and runs where the library is missing.
#pragma once

#include <string>

struct LoadableLibrary {
  const char* fileName;  // the name the loader looks for, e.g. "libreadstat.so.1"
  const char* package;   // the Debian package that installs it
  const char* purpose;   // "to read Stata, SPSS and SAS files"
};

// The library's handle, loaded once; nullptr, with a message that names the
// library and the package to install, when it cannot be loaded.
void* LoadLibraryOnce(const LoadableLibrary& library, std::string& problem);

// The symbol in a loaded library, nullptr when it lacks it.
void* LibrarySymbol(void* handle, const char* name);
