# DIFMIX: opening a VAR file of 32768 records, which copies it whole to the backup.
if(TARGET difmix_cases)
  suite_add_bench(difmix_var_open SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench/difmix_var_open.cpp
    LIBS difmix_cases)
endif()
# DIFMIX number text: the cell formatter and the Pascal conversions under it.
if(TARGET difmix_base)
  suite_add_bench(difmix_number_format SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench/difmix_number_format.cpp
    LIBS difmix_base)
endif()
# DIFMIX NKG model: one run with its far field.
if(TARGET difmix_nkg)
  suite_add_bench(difmix_nkg_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench/difmix_nkg_bench.cpp
    LIBS difmix_nkg)
endif()
# DIFMIX show: 10,000 full cases loaded, derived and listed.
if(TARGET difmix_cli)
  suite_add_bench(difmix_show SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench/difmix_show.cpp
    LIBS difmix_cli)
endif()
# DIFMIX UDF exchange: a thousand cases written and read back.
if(TARGET difmix_udf)
  suite_add_bench(difmix_udf_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench/difmix_udf_bench.cpp
    LIBS difmix_udf)
endif()
# DIFMIX report: 100 cases, TD and NKG on each, with their figures, by the real program.
if(TARGET difmix_cli AND TARGET difmix)
  suite_add_bench(difmix_report_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench/difmix_report_bench.cpp
    LIBS difmix_cli)
  target_compile_definitions(difmix_report_bench PRIVATE DIFMIX_EXE="$<TARGET_FILE:difmix>")
  add_dependencies(difmix_report_bench difmix difmix_figures)
endif()
# DIFMIX mixing-zone results: a TD run with and without its summary.
if(TARGET difmix_cli)
  suite_add_bench(difmix_summary_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench/difmix_summary_bench.cpp
    LIBS difmix_cli)
endif()
# DIFMIX PNG figures: one whole figure through the figure module, the encoding of its page, and
# libdeflate and zlib (libpng's) on the same rows.
if(TARGET difmix_plot AND TARGET difmix_figures)
  suite_add_bench(difmix_png_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/bench/difmix_png_bench.cpp
    LIBS difmix_plot difmix_png PkgConfig::PNG PkgConfig::DEFLATE PkgConfig::ZLIB)
  target_compile_definitions(difmix_png_bench PRIVATE
    DIFMIX_FIGURE_MODULE="$<TARGET_FILE:difmix_figures>")
  add_dependencies(difmix_png_bench difmix_figures)
endif()
