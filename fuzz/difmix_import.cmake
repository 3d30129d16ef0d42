# The table files of `difmix import`: any bytes as a CSV or JSON table of cases (read and typed
# into cases) or as a cast for the ambient table, read or refused with a message, never a crash
# or a hang.
if(TARGET difmix_cli)
  foreach(_form csv json profile)
    suite_add_fuzzer(difmix_import_${_form} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/difmix_import_${_form}.cpp
      LIBS difmix_cli)
  endforeach()
endif()
