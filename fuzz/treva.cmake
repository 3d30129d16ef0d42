# TREVA: the case reader of the universal data file, followed through the checks, the
# computation and the report for every case it accepts.
if(TARGET treva_core)
  suite_add_fuzzer(treva_case_reader SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/treva_case_reader.cpp
    LIBS treva_core)
endif()
