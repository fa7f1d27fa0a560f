// child_process.h: the programs the tests run, with what they are fed
// and what they are limited to, and what they wrote and how they ended.
#ifndef KELVADOR_TESTS_SUPPORT_CHILD_PROCESS_H
#define KELVADOR_TESTS_SUPPORT_CHILD_PROCESS_H

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace test_support {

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
  // Standard error on standard output's pipe or file, as 2>&1 puts it
  // (err stays empty).
  bool errors_to_output = false;
  // Standard error on a pseudo-terminal, as on a user's terminal; err
  // holds what it showed (line ends as the terminal sends them, CR LF).
  bool errors_on_terminal = false;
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

}  // namespace test_support

#endif
