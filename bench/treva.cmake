# TREVA: a universal data file of 1,000 batch cases read, checked, computed and reported.
if(TARGET treva_core)
  suite_add_bench(treva_cases SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench/treva_cases.cpp
    LIBS treva_core)
endif()
