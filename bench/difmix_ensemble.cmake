# DIFMIX ensemble: a year of hourly currents under monthly casts, TD and NKG on 15 jobs.
if(TARGET difmix_cli)
  suite_add_bench(difmix_ensemble_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench/difmix_ensemble.cpp
    LIBS difmix_cli)
endif()
