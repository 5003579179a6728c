# The graphics window is optional: without SDL2's headers the plot is shown
# in the terminal only. The programs do not link SDL2; they load it when a
# window is first wanted, so they start without it and run where it is
# missing.
find_path(SDL2_HEADER_DIR SDL.h PATH_SUFFIXES SDL2)
set(VERTAL_SDL2_LIBRARY "libSDL2-2.0.so.0" CACHE STRING "SDL2 library loaded for the plot window")
if(SDL2_HEADER_DIR)
  foreach(variant 48 87)
    target_compile_definitions(vertal_plot${variant} PUBLIC VERTAL_HAVE_SDL2=1
                               VERTAL_SDL2_LIBRARY="${VERTAL_SDL2_LIBRARY}")
    target_include_directories(vertal_plot${variant} PRIVATE ${SDL2_HEADER_DIR})
  endforeach()
endif()
