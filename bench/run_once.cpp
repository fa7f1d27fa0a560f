// run_once: runs one command and prints its wall time in seconds and its
// peak resident memory in KiB, for bench/run.
//   run_once DIR COMMAND [ARGUMENTS...]
// The command runs in DIR with its output thrown away.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "base/exit_codes.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: run_once DIR COMMAND [ARGUMENTS...]\n");
    return kelvador::base::exit_usage;
  }
  const auto start = std::chrono::steady_clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    if (::chdir(argv[1]) != 0) ::_exit(kelvador::base::exit_not_started);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    ::execvp(argv[2], argv + 2);
    ::_exit(kelvador::base::exit_not_started);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return kelvador::base::exit_failure;
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.4f %ld %d\n", seconds, usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : 128);
  return kelvador::base::exit_success;
}
