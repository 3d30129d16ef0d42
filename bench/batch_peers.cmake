# Plain Fortran programs of RISCOL's and TREVA's physics that write the same reports: the
# yardstick of scripts/compare-batch-peers, which times them against the real programs on the
# 1,000 realistic cases of bench/realistic_udf.h. Built only where gfortran is installed; no
# test or program needs them.
include(CheckLanguage)
check_language(Fortran)
if(CMAKE_Fortran_COMPILER AND TARGET riscol AND TARGET treva)
  enable_language(Fortran)
  # A plain gfortran -O2 build: the suite's own warning options are for its C++.
  set(CMAKE_Fortran_FLAGS_RELEASE "-O2")
  foreach(peer riscol_peer treva_peer)
    add_executable(${peer} ${CMAKE_CURRENT_SOURCE_DIR}/bench/fortran/${peer}.f90)
    set_target_properties(${peer} PROPERTIES COMPILE_OPTIONS "")
    set_target_properties(${peer} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/batch_peers)
  endforeach()
  add_executable(realistic_udf ${CMAKE_CURRENT_SOURCE_DIR}/bench/realistic_udf_main.cpp)
  target_include_directories(realistic_udf PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  set_target_properties(realistic_udf PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR}/batch_peers)
endif()
