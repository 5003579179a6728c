# The figure is drawn with cairo. The programs do not link it: its headers
# give the types, and the library (with fontconfig and FreeType) is loaded
# when a run first draws a figure, so every other run starts without it.
find_path(CAIRO_HEADER_DIR cairo.h PATH_SUFFIXES cairo REQUIRED)
set(VERTAL_CAIRO_LIBRARY "libcairo.so.2" CACHE STRING "cairo library loaded for the figure")
include(CheckCXXSourceCompiles)
check_cxx_source_compiles("#include <dlfcn.h>
int main() { return dlopen(\"x\", RTLD_NOW) != nullptr; }" VERTAL_DLOPEN_IN_LIBC)
foreach(variant 48 87)
  target_compile_definitions(vertal_plot${variant} PRIVATE VERTAL_CAIRO_LIBRARY="${VERTAL_CAIRO_LIBRARY}")
  target_include_directories(vertal_plot${variant} PUBLIC ${CAIRO_HEADER_DIR})
  if(NOT VERTAL_DLOPEN_IN_LIBC)
    target_link_libraries(vertal_plot${variant} PUBLIC ${CMAKE_DL_LIBS})
  endif()
endforeach()
