# The one UDF layout: cases written from any texts and read back by both batch readers.
if(TARGET riscol_core AND TARGET treva_core)
  suite_add_fuzzer(udf_layout_cases SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/udf_layout_cases.cpp
    LIBS riscol_core treva_core udf_layout)
endif()
