// test_support.h: shared helpers of the test programs.
#ifndef KELVADOR_TESTS_TEST_SUPPORT_H
#define KELVADOR_TESTS_TEST_SUPPORT_H

#include <gtest/gtest.h>

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

// The shared data folder (KELVADOR_DATA_DIR in the environment overrides
// the one the build was configured with).
std::filesystem::path data_dir();

// True when running under CI (CI=true), where missing data or tools fail.
bool under_ci();

// The folder holding the built programs (kelvador, ddfdump, ...).
std::filesystem::path binary_dir();

// A fresh, empty folder of this test, removed when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The names of the entries of folder, sorted.
std::vector<std::string> file_names(const std::filesystem::path& folder);

// Reads a whole file as bytes ("" when it cannot be read).
std::string read_file(const std::filesystem::path& path);

// Output and exit code of a child process.
struct RunResult {
  std::string out;
  std::string err;
  int exit_code = -1;  // 128 + the signal when a signal ended it
  double cpu_seconds = 0.0;  // user and system time
  long peak_kib = 0;         // peak resident memory
  bool timed_out = false;    // killed for running past RunOptions::timeout_seconds
};

// How a child process is started.
struct RunOptions {
  std::string input;  // fed on standard input, then closed
  // > 0: caps the size of files the child may write (RLIMIT_FSIZE), to
  // provoke write errors.
  long fsize_limit = 0;
  // > 0: the child is killed when it runs longer (and timed_out is set), so
  // that a test of something that must not wait fails instead of hanging.
  double timeout_seconds = 0;
  // The child writes no core file when a signal ends it.
  bool no_core_file = false;
  // Signals the child starts with ignored (as nohup starts a program).
  std::vector<int> ignored_signals;
  // NAME=VALUE entries added to the environment.
  std::vector<std::string> environment;
  // When set, standard input reads this file (input is not fed), and
  // standard output writes this file (out stays empty).
  std::string stdin_file;
  std::string stdout_file;
  // Standard output closed, or a pipe whose reading end is closed.
  bool stdout_closed = false;
  bool stdout_broken = false;
  // Called with the child's process id while it runs (to send it signals).
  std::function<void(pid_t)> while_running;
};

// Runs argv[0] with the arguments in working directory cwd, capturing
// standard output and standard error.
RunResult run(const std::vector<std::string>& argv, const std::filesystem::path& cwd, const RunOptions& options);

// The same with only an input and a file-size limit.
RunResult run(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
              const std::string& input = "", long fsize_limit = 0);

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
