# The flags every target of the project is compiled with, and the small
# functions that make the project's targets with them. The flags belong to
# the targets, not to the folder tree: a target brought in from outside
# (GoogleTest) keeps its own.

option(KELVADOR_WERROR "Treat compiler warnings as errors (CI turns this on; off for newer compilers)" OFF)

add_library(kelvador_flags INTERFACE)
target_compile_options(kelvador_flags INTERFACE -Wall -Wextra -Wpedantic $<$<BOOL:${KELVADOR_WERROR}>:-Werror>)
# Reals must round the same on every host (the DEM's reals, the sample
# generator's terrain): no fused multiply-add.
target_compile_options(kelvador_flags INTERFACE -ffp-contract=off)
if(KELVADOR_SANITIZE)
  target_compile_options(kelvador_flags INTERFACE -fsanitize=address,undefined -fno-sanitize-recover=all
                                                  -fno-omit-frame-pointer)
  target_link_options(kelvador_flags INTERFACE -fsanitize=address,undefined)
endif()
# The fuzz targets (fuzz/) under libFuzzer. Everything is built with the
# fuzzer's coverage hooks and the sanitizers, so that the libraries the
# targets reach are watched too; only the targets link libFuzzer itself.
if(KELVADOR_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KELVADOR_FUZZ needs clang++, which brings libFuzzer; this is ${CMAKE_CXX_COMPILER_ID} "
                        "(${CMAKE_CXX_COMPILER}). Configure a fresh build folder with CXX=clang++.")
  endif()
  target_compile_options(kelvador_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
                                                  -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_link_options(kelvador_flags INTERFACE -fsanitize=address,undefined)
endif()

# kelvador_library(NAME STATIC|MODULE|INTERFACE SOURCES...): a library of
# the project, compiled with its flags.
function(kelvador_library name kind)
  add_library(${name} ${kind} ${ARGN})
  if(NOT kind STREQUAL "INTERFACE")
    target_link_libraries(${name} PRIVATE kelvador_flags)
  endif()
endfunction()

# kelvador_executable(NAME SOURCES...): a program of the project, compiled
# with its flags.
function(kelvador_executable name)
  add_executable(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE kelvador_flags)
endfunction()

# kelvador_add_test(NAME SOURCES file... LIBRARIES target... [NEEDS
# target...] [DISCOVERY_MODE PRE_TEST]): a GoogleTest program of the
# project, with its own main from GoogleTest, linking the libraries; NEEDS
# names the programs it runs, built first. Its tests are listed for ctest.
function(kelvador_add_test name)
  cmake_parse_arguments(PARSE_ARGV 1 test "" "DISCOVERY_MODE" "SOURCES;LIBRARIES;NEEDS")
  kelvador_executable(${name} ${test_SOURCES})
  target_link_libraries(${name} PRIVATE ${test_LIBRARIES} GTest::gtest_main)
  if(test_NEEDS)
    add_dependencies(${name} ${test_NEEDS})
  endif()
  if(NOT test_DISCOVERY_MODE)
    set(test_DISCOVERY_MODE POST_BUILD)
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE ${test_DISCOVERY_MODE} DISCOVERY_TIMEOUT 60)
endfunction()
