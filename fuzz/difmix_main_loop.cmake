# The whole interactive DIFMIX on the headless backend, driven by any key sequence.
if(TARGET difmix_ui)
  suite_add_fuzzer(difmix_main_loop_keys SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/difmix_main_loop_keys.cpp
    LIBS difmix_ui)
endif()
