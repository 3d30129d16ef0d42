# DIFMIX readers of outside input.
if(TARGET difmix_cases)
  suite_add_fuzzer(difmix_case_record SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/difmix_case_record.cpp
    LIBS difmix_cases)
  suite_add_fuzzer(difmix_setup SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/difmix_setup.cpp
    LIBS difmix_cases)
endif()
# The bytes a terminal sends, decoded into keys.
if(TARGET difmix_platform)
  suite_add_fuzzer(difmix_key_decoder SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/difmix_key_decoder.cpp
    LIBS difmix_platform)
endif()
# Typed number text and keyboard sessions of the line editor.
if(TARGET difmix_base)
  suite_add_fuzzer(difmix_number_text SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/difmix_number_text.cpp
    LIBS difmix_base)
endif()
if(TARGET difmix_widgets)
  suite_add_fuzzer(difmix_line_editor SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/difmix_line_editor.cpp
    LIBS difmix_widgets)
endif()
# A UDF read back into the spreadsheet's cells.
if(TARGET difmix_udf)
  suite_add_fuzzer(difmix_udf_reader SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/fuzz/difmix_udf_reader.cpp
    LIBS difmix_udf)
endif()
