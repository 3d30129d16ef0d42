# Small helpers shared by the CMakeLists of the programs.

# suite_component_enabled(<name> <out-var>): whether a program is configured.
function(suite_component_enabled name out)
  if(name IN_LIST SUITE_COMPONENTS)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# suite_add_tests(<target> SOURCES ... LIBS ... [LABELS ...]): a GoogleTest executable
# registered with CTest, with the shared test helpers (testing/). Tests run in the build folder
# of their executable. LABELS e2e marks tests of a real program in a real terminal, so that
# `ctest -LE e2e` is the quick loop.
function(suite_add_tests target)
  if(NOT SUITE_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT ARG_SOURCES)
    return()
  endif()
  add_executable(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES CXX_CLANG_TIDY "")  # the checks are for the sources
  target_include_directories(${target} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(_labels "")
  if(ARG_LABELS)
    set(_labels LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "SUITE_SOURCE_DIR=${PROJECT_SOURCE_DIR};SUITE_BINARY_DIR=${PROJECT_BINARY_DIR};DIFMIX_QUIET=1"
    ${_labels})
endfunction()

# suite_add_fuzzer(<name> SOURCES ... LIBS ...): a libFuzzer target, built into
# <build>/fuzzers/ so that scripts/run-fuzz finds it; its corpus is fuzz/corpus/<name>.
function(suite_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES CXX_CLANG_TIDY "")
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer,address,undefined)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/fuzzers)
endfunction()

# suite_add_bench(<name> SOURCES ... LIBS ...): a Google Benchmark executable,
# built into <build>/benchmarks/ so that `make bench` finds it.
function(suite_add_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  set_target_properties(${name} PROPERTIES CXX_CLANG_TIDY "")
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark benchmark::benchmark_main)
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/benchmarks)
endfunction()

# suite_library(<target> DIR <dir> [EXCLUDE <regex>] LIBS ...): a static library of
# every .cpp in <dir> that is not a test (*_test.cpp), plus its test executable of
# every *_test.cpp. New files are picked up without editing any CMakeLists.
function(suite_library target)
  cmake_parse_arguments(ARG "" "DIR;EXCLUDE" "LIBS;TEST_LIBS" ${ARGN})
  file(GLOB _all CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  set(_srcs "")
  set(_tests "")
  foreach(f IN LISTS _all)
    get_filename_component(_n ${f} NAME)
    if(_n MATCHES "_test\\.cpp$")
      list(APPEND _tests ${f})
    elseif(ARG_EXCLUDE AND _n MATCHES "${ARG_EXCLUDE}")
      # belongs to another target
    else()
      list(APPEND _srcs ${f})
    endif()
  endforeach()
  if(_srcs)
    add_library(${target} STATIC ${_srcs})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
  endif()
  suite_add_tests(${target}_tests SOURCES ${_tests} LIBS ${target} ${ARG_TEST_LIBS})
endfunction()

# suite_program(<name> DIR <dir> LIBS ...): a console program. Every .cpp in <dir> but
# main.cpp and the tests forms the library <name>_core, main.cpp the executable <name>,
# and the *_test.cpp files the test executable <name>_tests, whose end-to-end tests find
# the built program through the definition <NAME>_EXE.
function(suite_program name)
  cmake_parse_arguments(ARG "" "DIR" "LIBS" ${ARGN})
  file(GLOB _all CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  set(_srcs "")
  set(_tests "")
  foreach(f IN LISTS _all)
    get_filename_component(_n ${f} NAME)
    if(_n MATCHES "_test\\.cpp$")
      list(APPEND _tests ${f})
    elseif(NOT _n STREQUAL "main.cpp")
      list(APPEND _srcs ${f})
    endif()
  endforeach()
  add_library(${name}_core STATIC ${_srcs})
  target_include_directories(${name}_core PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name}_core PUBLIC ${ARG_LIBS})

  add_executable(${name} ${ARG_DIR}/main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_core)

  suite_add_tests(${name}_tests SOURCES ${_tests} LIBS ${name}_core)
  if(TARGET ${name}_tests)
    string(TOUPPER ${name} _upper)
    target_compile_definitions(${name}_tests PRIVATE ${_upper}_EXE="$<TARGET_FILE:${name}>")
    add_dependencies(${name}_tests ${name})
  endif()
endfunction()
