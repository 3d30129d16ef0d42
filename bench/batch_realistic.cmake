# RISCOL and TREVA on 1,000 realistic generated cases each, from the UDF file to the report
# file, and the fixed-column number formatting they spend much of it in.
if(TARGET riscol_core AND TARGET treva_core)
  suite_add_bench(batch_realistic SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench/batch_realistic.cpp
    LIBS riscol_core treva_core)
  target_include_directories(batch_realistic PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
endif()
