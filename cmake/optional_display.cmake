# The graphics window is optional: without SDL2 the plot is shown in the
# terminal only. Only the plot draws in a window.
find_package(SDL2 QUIET)
if(SDL2_FOUND)
  foreach(variant 48 87)
    target_compile_definitions(vertal_plot${variant} PUBLIC VERTAL_HAVE_SDL2=1)
    if(TARGET SDL2::SDL2)
      target_link_libraries(vertal_plot${variant} PUBLIC SDL2::SDL2)
    else()
      target_include_directories(vertal_plot${variant} PUBLIC ${SDL2_INCLUDE_DIRS})
      target_link_libraries(vertal_plot${variant} PUBLIC ${SDL2_LIBRARIES})
    endif()
  endforeach()
endif()
