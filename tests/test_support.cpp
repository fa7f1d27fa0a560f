/*
 * Locates test data and programs, makes throwaway folders, and runs child programs with input fed
 * and output captured. A run forks, then a thread writes the input while the caller reads the
 * output to its end; after that the thread is joined and the child reaped.
 */
#include "test_support.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

namespace test_support {

std::filesystem::path data_dir() {
  if (const char* env = std::getenv("KELVADOR_DATA_DIR"); env != nullptr && *env != '\0') return env;
  return KELVADOR_DATA_DIR;
}

bool under_ci() {
  const char* env = std::getenv("CI");
  return env != nullptr && std::string(env) == "true";
}

std::filesystem::path binary_dir() { return KELVADOR_BINARY_DIR; }

TempDir::TempDir() {
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path();
  for (;;) {
    auto candidate = base / ("kelvador-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    // False means the name is already there, so the next number is tried; other errors throw.
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate;
      return;
    }
  }
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

RunResult run(const std::vector<std::string>& argv, const std::filesystem::path& cwd, const std::string& input,
              long fsize_limit) {
  RunResult result;
  int to_child[2];
  int from_child[2];
  if (::pipe(to_child) != 0 || ::pipe(from_child) != 0) return result;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(to_child[0], 0);
    ::dup2(from_child[1], 1);
    ::close(to_child[0]);
    ::close(to_child[1]);
    ::close(from_child[0]);
    ::close(from_child[1]);
    if (::chdir(cwd.c_str()) != 0) ::_exit(127);
    // Ignored signals stay ignored across execv, so a write past the limit fails with EFBIG
    // instead of killing the child.
    if (fsize_limit > 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      rlimit limit{static_cast<rlim_t>(fsize_limit), static_cast<rlim_t>(fsize_limit)};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(to_child[0]);
  ::close(from_child[1]);
  // Feeding needs its own thread: with input and output both larger than a pipe holds, parent and
  // child could each block writing.
  std::thread feeder([&] {
    std::size_t done = 0;
    while (done < input.size()) {
      ssize_t n = ::write(to_child[1], input.data() + done, input.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(to_child[1]);
  });
  char buffer[65536];
  // read gives 0 once no write end is open, so the parent had to close its own copy first.
  for (;;) {
    ssize_t n = ::read(from_child[0], buffer, sizeof buffer);
    if (n <= 0) break;
    result.out.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(from_child[0]);
  feeder.join();
  int status = 0;
  ::waitpid(pid, &status, 0);
  // An exit with 3 gives 3; an end by SIGKILL (9) gives 137.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace test_support
