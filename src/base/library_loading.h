// Libraries that only some runs need (the window, the figure, the
// statistics packages' files), opened by their soname at their first use
// (dlopen) and kept to the end, so that every other run starts with the C
// run-time alone and runs where the library is missing. A user of one
// lists its functions once, F(name) F(name) ..., as the library's header
// names them; VERTAL_LIBRARY_FUNCTIONS makes the struct of their pointers.
#pragma once

#include <string>

struct LoadableLibrary {
  const char* fileName;  // the soname the loader looks for, e.g. "libreadstat.so.1"
  const char* package;   // the Debian package that installs it
  const char* purpose;   // "to read Stata, SPSS and SAS files"
  const char* neededBy;  // who needs its functions: "this program", "the figure"
};

// Why a library could not be had: the loader's own words (dlerror's, or
// that the library lacks a function), and a message that names the
// library and the Debian package to install.
struct LibraryProblem {
  std::string detail;
  std::string message;
};

// The library opened; nullptr, with the problem, when it cannot be.
void* OpenLibrary(const LoadableLibrary& library, LibraryProblem& problem);
void CloseLibrary(void* handle);
// The symbol in an opened library, nullptr when it lacks it.
void* LibrarySymbol(void* handle, const char* name);
// The problem of a library that lacks one of the functions looked up.
LibraryProblem LacksFunction(const LoadableLibrary& library);

// `function` is the library's function `name`; false when it lacks it.
template <typename Function>
bool FindLibraryFunction(void* handle, const char* name, Function*& function) {
  function = reinterpret_cast<Function*>(LibrarySymbol(handle, name));
  return function != nullptr;
}

// Opens the library and finds every function of `Functions` (a struct of
// VERTAL_LIBRARY_FUNCTIONS) in it: the handle, the library then kept open
// to the end; nullptr with the problem, and `functions` untouched, when it
// cannot be opened or lacks one (it is closed again).
template <typename Functions>
void* LoadLibraryFunctions(const LoadableLibrary& library, Functions& functions, LibraryProblem& problem) {
  void* handle = OpenLibrary(library, problem);
  if (!handle) return nullptr;
  Functions found;
  if (!found.Find(handle)) {
    problem = LacksFunction(library);
    CloseLibrary(handle);
    return nullptr;
  }
  functions = found;
  return handle;
}

#define VERTAL_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
#define VERTAL_LIBRARY_FIND(name) complete = FindLibraryFunction(handle, #name, name) && complete;

// struct Struct: a pointer to each function of LIST, named and typed as
// the header declares it, nullptr until Find finds them all (false when
// one is missing).
#define VERTAL_LIBRARY_FUNCTIONS(Struct, LIST) \
  struct Struct {                              \
    LIST(VERTAL_LIBRARY_POINTER)               \
    bool Find(void* handle) {                  \
      bool complete = true;                    \
      LIST(VERTAL_LIBRARY_FIND)                \
      return complete;                         \
    }                                          \
  }
