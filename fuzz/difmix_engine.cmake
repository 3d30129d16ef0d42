# DIFMIX equation engine: any typed case is derived, checked and re-edited without a crash,
# a hang or a non-finite cell value.
if(TARGET difmix_engine)
  suite_add_fuzzer(difmix_engine_derive
    SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/difmix_engine_derive.cpp LIBS difmix_engine)
endif()
# The equations document the variable help reads.
if(TARGET difmix_engine)
  suite_add_fuzzer(difmix_eqns SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/difmix_eqns.cpp
    LIBS difmix_engine)
endif()
