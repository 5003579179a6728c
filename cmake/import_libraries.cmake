# Stata, SPSS and SAS files are read through ReadStat, whose header the
# build needs (libreadstat-dev). The programs do not link the library; they
# load it when such a file is first read, so they start without it.
find_path(READSTAT_HEADER_DIR readstat.h)
if(READSTAT_HEADER_DIR)
  foreach(variant 48 87)
    target_compile_definitions(vertal_import${variant} PRIVATE VERTAL_HAVE_READSTAT=1)
    target_include_directories(vertal_import${variant} PRIVATE ${READSTAT_HEADER_DIR})
  endforeach()
endif()
