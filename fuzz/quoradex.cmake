# QUORADEX: the diffuser input-file reader, followed through the computation
# and the report for every file it accepts.
if(TARGET quoradex_core)
  suite_add_fuzzer(quoradex_input SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/quoradex_input.cpp
    LIBS quoradex_core)
endif()
