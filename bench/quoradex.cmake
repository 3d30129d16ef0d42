# QUORADEX: a 400-port, 20-section diffuser, which should take well under 10 ms, and the
# program started in a child process, which is mostly loading it.
if(TARGET quoradex_core)
  suite_add_bench(quoradex_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench/quoradex_diffuser.cpp
    LIBS quoradex_core)
  suite_add_bench(quoradex_process SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench/quoradex_process.cpp)
  target_compile_definitions(quoradex_process PRIVATE QUORADEX_EXE="$<TARGET_FILE:quoradex>")
  add_dependencies(quoradex_process quoradex)
endif()
