# DIFMIX equation engine: derive all on a full case.
if(TARGET difmix_engine)
  suite_add_bench(difmix_engine_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench/difmix_engine_bench.cpp
    LIBS difmix_engine)
endif()
