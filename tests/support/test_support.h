// test_support.h: what every test program may need: where the shared
// data and the built programs are, and what kind of build it is; with the
// scratch folders, file reading and the child processes of the tests.
#ifndef KELVADOR_TESTS_SUPPORT_TEST_SUPPORT_H
#define KELVADOR_TESTS_SUPPORT_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <filesystem>

#include "support/child_process.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace test_support {

// The shared data folder (KELVADOR_DATA_DIR in the environment overrides
// the one the build was configured with).
std::filesystem::path data_dir();

// True when running under CI (CI=true), where missing data or tools fail.
bool under_ci();

// The folder holding the built programs (kelvador, ddfdump, ...).
std::filesystem::path binary_dir();

// True when the tests were built with the sanitizers, whose allocator a
// preloaded library cannot replace.
bool sanitized_build();

}  // namespace test_support

// Skips the test when the shared data folder is missing, or fails it under CI.
#define REQUIRE_DATA(relative)                                                              \
  do {                                                                                      \
    if (!std::filesystem::exists(test_support::data_dir() / (relative))) {                  \
      if (test_support::under_ci()) FAIL() << "shared data missing under CI: " << (relative); \
      GTEST_SKIP() << "shared data not found: " << (test_support::data_dir() / (relative)); \
    }                                                                                       \
  } while (0)

#endif
