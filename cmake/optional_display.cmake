# The graphics window is optional: without SDL2's headers the plot is shown
# in the terminal only. The programs do not link SDL2; they load it when a
# window is first wanted, so they start without it and run where it is
# missing.
find_path(SDL2_HEADER_DIR SDL.h PATH_SUFFIXES SDL2)
set(VERTAL_SDL2_LIBRARY "libSDL2-2.0.so.0" CACHE STRING "SDL2 library loaded for the plot window")
if(SDL2_HEADER_DIR)
  include(CheckCXXSourceCompiles)
  check_cxx_source_compiles("#include <dlfcn.h>
int main() { return dlopen(\"x\", RTLD_NOW) != nullptr; }" VERTAL_DLOPEN_IN_LIBC)
  foreach(variant 48 87)
    target_compile_definitions(vertal_plot${variant} PUBLIC VERTAL_HAVE_SDL2=1
                               VERTAL_SDL2_LIBRARY="${VERTAL_SDL2_LIBRARY}")
    target_include_directories(vertal_plot${variant} PRIVATE ${SDL2_HEADER_DIR})
    if(NOT VERTAL_DLOPEN_IN_LIBC)
      target_link_libraries(vertal_plot${variant} PUBLIC ${CMAKE_DL_LIBS})
    endif()
  endforeach()
endif()
