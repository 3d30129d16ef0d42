# DIFMIX TD model: one run of a typical stratified 20-port case, without output.
if(TARGET difmix_td)
  suite_add_bench(difmix_td_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench/difmix_td_bench.cpp
    LIBS difmix_td)
endif()
