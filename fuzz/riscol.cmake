# RISCOL: the UDF case reader, and for every case it accepts the checks and the
# plume integration.
if(TARGET riscol_core)
  suite_add_fuzzer(riscol_udf_reader SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/riscol_udf_reader.cpp
    LIBS riscol_core)
endif()
