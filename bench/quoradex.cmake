# QUORADEX: a 400-port, 20-section diffuser, which should take well under 10 ms.
if(TARGET quoradex_core)
  suite_add_bench(quoradex_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench/quoradex_diffuser.cpp
    LIBS quoradex_core)
endif()
