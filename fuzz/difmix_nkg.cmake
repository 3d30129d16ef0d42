# NKG and its far field on any diffuser, effluent and ambient values: the iteration always
# ends, the block never prints a number that is not one, and nothing crashes.
if(TARGET difmix_nkg)
  suite_add_fuzzer(difmix_nkg_run SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/difmix_nkg_run.cpp
    LIBS difmix_nkg)
endif()
