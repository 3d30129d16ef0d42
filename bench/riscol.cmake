# RISCOL: a UDF of 1,000 cases from the file to the finished report, which should
# take well under a second.
if(TARGET riscol_core)
  suite_add_bench(riscol_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench/riscol_udf_cases.cpp
    LIBS riscol_core)
endif()
