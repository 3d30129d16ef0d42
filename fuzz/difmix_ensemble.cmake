# The files of `difmix ensemble`: any bytes as a current record (read line by line to its end
# or to the one error) or as a file of timed casts, never a crash or a hang.
if(TARGET difmix_cli)
  foreach(_form record casts)
    suite_add_fuzzer(difmix_ensemble_${_form} SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/difmix_ensemble_${_form}.cpp
      LIBS difmix_cli)
  endforeach()
endif()
