# `difmix show` on any file: listed or refused with status 2, never a crash or a hang, and the
# listing always plain ASCII.
if(TARGET difmix_cli)
  suite_add_fuzzer(difmix_show SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/difmix_show.cpp
    LIBS difmix_cli)
endif()
