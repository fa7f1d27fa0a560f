#include "support/child_process.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>

#include "base/exit_codes.h"

namespace test_support {

namespace {

// The pipe standard error goes to, or a pseudo-terminal's two ends
// (controller first), both closed on exec.
bool make_error_channel(bool terminal, int (&errors)[2]) {
  if (!terminal) return ::pipe2(errors, O_CLOEXEC) == 0;
  if (::openpty(&errors[0], &errors[1], nullptr, nullptr, nullptr) != 0) return false;
  for (const int fd : errors) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  return true;
}

// Reads a pipe (or a terminal's controller, which fails once the other
// end is closed) to its end.
std::string drain(int fd) {
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

// In the child: standard streams on the pipes, working directory, limits,
// environment, then the program.
[[noreturn]] void start_child(const std::vector<std::string>& argv, const std::filesystem::path& cwd,
                              const RunOptions& options, const int (&to_child)[2], const int (&from_child)[2],
                              const int (&errors)[2]) {
  if (::chdir(cwd.c_str()) != 0) ::_exit(kelvador::base::exit_not_started);
  ::dup2(options.stdin_file.empty() ? to_child[0] : ::open(options.stdin_file.c_str(), O_RDONLY), 0);
  ::dup2(options.stdout_file.empty() ? from_child[1] : ::open(options.stdout_file.c_str(), O_WRONLY), 1);
  ::dup2(options.errors_to_output ? 1 : errors[1], 2);
  if (options.stdout_broken) {
    int broken[2];
    if (::pipe(broken) == 0) {
      ::dup2(broken[1], 1);
      ::close(broken[0]);
      ::close(broken[1]);
    }
  }
  if (options.stdout_closed) ::close(1);
  for (int fd : {to_child[0], to_child[1], from_child[0], from_child[1], errors[0], errors[1]}) ::close(fd);
  // The parent ignores SIGPIPE; the program gets the default back.
  ::signal(SIGPIPE, SIG_DFL);
  if (options.fsize_limit > 0) {
    rlimit limit{static_cast<rlim_t>(options.fsize_limit), static_cast<rlim_t>(options.fsize_limit)};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  for (const int signal_number : options.ignored_signals) ::signal(signal_number, SIG_IGN);
  if (options.no_core_file) {
    rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
  }
  for (const std::string& entry : options.environment) ::putenv(const_cast<char*>(entry.c_str()));
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  ::_exit(kelvador::base::exit_not_started);
}

// Kills the child when it runs past its time; stop() before the child is
// reaped, so that a late kill can only meet its zombie.
class Deadline {
 public:
  Deadline(pid_t pid, double seconds, bool& timed_out) {
    if (seconds <= 0) return;
    timer_ = std::thread([this, pid, seconds, &timed_out] {
      std::unique_lock<std::mutex> lock(mutex_);
      if (ended_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopped_; })) return;
      timed_out = true;
      ::kill(pid, SIGKILL);
    });
  }
  Deadline(const Deadline&) = delete;
  Deadline& operator=(const Deadline&) = delete;
  ~Deadline() { stop(); }
  void stop() {
    if (!timer_.joinable()) return;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    ended_.notify_all();
    timer_.join();
  }

 private:
  std::mutex mutex_;
  std::condition_variable ended_;
  bool stopped_ = false;
  std::thread timer_;
};

}  // namespace

RunResult run(const std::vector<std::string>& argv, const std::filesystem::path& cwd, const RunOptions& options) {
  // A child that ends before it has read its input must not end the tests.
  static const bool pipe_errors_ignored = ::signal(SIGPIPE, SIG_IGN) != SIG_ERR;
  (void)pipe_errors_ignored;
  RunResult result;
  int to_child[2];
  int from_child[2];
  int errors[2];
  // Close-on-exec, so that a child started at the same time from another
  // thread does not keep these pipes open.
  if (::pipe2(to_child, O_CLOEXEC) != 0 || ::pipe2(from_child, O_CLOEXEC) != 0 ||
      !make_error_channel(options.errors_on_terminal, errors))
    return result;
  const pid_t pid = ::fork();
  if (pid == 0) start_child(argv, cwd, options, to_child, from_child, errors);
  ::close(to_child[0]);
  ::close(from_child[1]);
  ::close(errors[1]);
  std::thread feeder([&] {
    std::size_t done = 0;
    while (done < options.input.size()) {
      const ssize_t n = ::write(to_child[1], options.input.data() + done, options.input.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(to_child[1]);
  });
  std::thread error_reader([&] { result.err = drain(errors[0]); });
  std::thread watcher([&] {
    if (options.while_running) options.while_running(pid);
  });
  Deadline deadline(pid, options.timeout_seconds, result.timed_out);
  result.out = drain(from_child[0]);
  feeder.join();
  error_reader.join();
  watcher.join();
  siginfo_t ended{};
  ::waitid(P_PID, static_cast<id_t>(pid), &ended, WEXITED | WNOWAIT);
  deadline.stop();
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                       static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
  result.peak_kib = usage.ru_maxrss;
  return result;
}

RunResult run(const std::vector<std::string>& argv, const std::filesystem::path& cwd, const std::string& input,
              long fsize_limit) {
  RunOptions options;
  options.input = input;
  options.fsize_limit = fsize_limit;
  return run(argv, cwd, options);
}

}  // namespace test_support
