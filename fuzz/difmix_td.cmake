# The TD run and its far field on any stored case: it always ends, never prints a number that
# is not one, and never crashes.
if(TARGET difmix_cli)
  suite_add_fuzzer(difmix_td_run SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/difmix_td_run.cpp
    LIBS difmix_cli)
endif()
