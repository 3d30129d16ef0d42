# Tests that keep the documentation true: the manual pages format without warnings, an install
# puts everything where the pages say, and every ```console block of the guide and the README
# prints what the programs print now.
add_test(NAME Docs.ManualPagesFormatWithoutWarnings
  COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-man-pages ${PROJECT_SOURCE_DIR}/docs/man)
if(TARGET difmix AND TARGET riscol AND TARGET treva AND TARGET quoradex)
  add_test(NAME Docs.InstallPutsProgramsPagesAndGuideInPlace
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/check-install ${PROJECT_BINARY_DIR})
  add_test(NAME Docs.GuideConsoleBlocksMatchThePrograms
    COMMAND ${PROJECT_SOURCE_DIR}/scripts/update-guide --check
      --path "$<TARGET_FILE_DIR:difmix>:$<TARGET_FILE_DIR:riscol>:$<TARGET_FILE_DIR:treva>:$<TARGET_FILE_DIR:quoradex>"
      ${PROJECT_SOURCE_DIR}/docs/guide.md ${PROJECT_SOURCE_DIR}/README.md)
endif()
