# The figure is drawn with cairo. The programs do not link it: its headers
# give the types, and the library (with fontconfig and FreeType) is loaded
# when a run first draws a figure, so every other run starts without it.
find_path(CAIRO_HEADER_DIR cairo.h PATH_SUFFIXES cairo REQUIRED)
set(VERTAL_CAIRO_LIBRARY "libcairo.so.2" CACHE STRING "cairo library loaded for the figure")
foreach(variant 48 87)
  target_compile_definitions(vertal_plot${variant} PRIVATE VERTAL_CAIRO_LIBRARY="${VERTAL_CAIRO_LIBRARY}")
  target_include_directories(vertal_plot${variant} PUBLIC ${CAIRO_HEADER_DIR})
endforeach()
