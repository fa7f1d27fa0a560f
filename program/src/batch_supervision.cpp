#include "batch_supervision.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "batch_worker.h"
#include "platform/path_names.h"
#include "platform/private_folder.h"

namespace kelvador::program {

namespace {

using State = BatchSource::State;
using platform::inside;

void watch_unless_ignored(sigset_t& set, int signal_number) {
  struct sigaction action {};
  if (::sigaction(signal_number, nullptr, &action) == 0 && action.sa_handler != SIG_IGN) sigaddset(&set, signal_number);
}

// The signals whose default ends a process and that come from outside
// (the faults of the program itself, SIGSEGV and its kind, are left to
// the handlers). Those ignored when the batch started stay ignored.
sigset_t ending_signals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU,
                            SIGVTALRM, SIGPROF, SIGIO, SIGPWR, SIGSTKFLT})
    watch_unless_ignored(set, signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) watch_unless_ignored(set, signal_number);
  return set;
}

// The last line of the log that begins "kelvador: ": the reason a failed
// run gave, as it writes one at its end.
std::string reason_in_log(const std::string& log) {
  const int file = ::open(log.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (file < 0) return "";
  // The reason stands near the end; 64 KiB hold it and more.
  constexpr off_t tail = 1 << 16;
  const off_t size = ::lseek(file, 0, SEEK_END);
  std::string text(static_cast<std::size_t>(size > tail ? tail : std::max<off_t>(size, 0)), '\0');
  const ssize_t got = size > 0 ? ::pread(file, text.data(), text.size(), size - static_cast<off_t>(text.size())) : 0;
  ::close(file);
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  constexpr std::string_view mark = "kelvador: ";
  for (std::size_t end = text.size(); end > 0;) {
    const std::size_t newline = text.rfind('\n', end - 1);
    const std::size_t start = newline == std::string::npos ? 0 : newline + 1;
    const std::string_view line = std::string_view(text).substr(start, end - start);
    if (line.starts_with(mark)) {
      std::string_view reason = line.substr(mark.size());
      while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.remove_suffix(1);
      return std::string(reason);
    }
    if (start == 0) break;
    end = start - 1;
  }
  return "";
}

struct Worker {
  pid_t pid = 0;
  std::size_t index = 0;
  // The read end of the pipe on which the worker tells its folder's path.
  int folder_report = -1;
};

// The private folder the worker said it made, read once it has ended;
// empty when it made none.
std::string reported_folder(int report) {
  std::string path;
  char bytes[512];
  for (;;) {
    const ssize_t got = ::read(report, bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    path.append(bytes, static_cast<std::size_t>(got));
  }
  ::close(report);
  // Only a whole line is a path the worker made.
  if (path.empty() || path.back() != '\n') return "";
  path.pop_back();
  return path;
}

// What a worker that has ended may have left: its folder, when a signal
// gave it no time to remove it.
void remove_what_is_left(const Worker& worker) {
  const std::string folder = reported_folder(worker.folder_report);
  if (!folder.empty()) platform::remove_private_folder(folder);
}

class Supervisor {
 public:
  Supervisor(const BatchPlan& plan, std::vector<BatchSource>& sources, BatchProgress& progress)
      : plan_(plan), sources_(sources), progress_(progress), watched_(ending_signals()) {
    sigaddset(&watched_, SIGCHLD);
    // Held back from here on: the batch takes them when it is ready for
    // them, with sigtimedwait, and no handler runs in it.
    ::sigprocmask(SIG_BLOCK, &watched_, &run_mask_);
  }
  ~Supervisor() { ::sigprocmask(SIG_SETMASK, &run_mask_, nullptr); }
  Supervisor(const Supervisor&) = delete;
  Supervisor& operator=(const Supervisor&) = delete;

  void run();

 private:
  std::string log_of(const BatchSource& source) const { return inside(plan_.absolute_outdir, source.name + ".log"); }
  std::string dem_shown(const BatchSource& source) const { return inside(plan_.outdir, source.name + ".dem"); }
  std::string log_shown(const BatchSource& source) const { return inside(plan_.outdir, source.name + ".log"); }

  void fail(std::size_t index, std::string reason);
  // False when the system has no process for it now: it is started
  // again once a worker has ended.
  bool start(std::size_t index);
  void ended(Worker& worker, int status);
  // The workers that have ended, each with its status, taken out of those
  // running.
  std::vector<std::pair<Worker, int>> take_ended();
  void reap();
  int ending_signal(std::chrono::milliseconds wait);
  [[noreturn]] void stop(int signal_number);

  const BatchPlan& plan_;
  std::vector<BatchSource>& sources_;
  BatchProgress& progress_;
  sigset_t watched_;
  sigset_t run_mask_{};
  std::vector<Worker> running_;
};

void Supervisor::fail(std::size_t index, std::string reason) {
  BatchSource& source = sources_[index];
  source.state = State::failed;
  source.reason = std::move(reason);
  progress_.finished(source, dem_shown(source));
}

bool Supervisor::start(std::size_t index) {
  BatchSource& source = sources_[index];
  if (!source.name_problem.empty()) {
    fail(index, source.name_problem);
    return true;
  }
  const std::string log = log_of(source);
  const int file = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
  if (file < 0) {
    fail(index, "cannot create " + log_shown(source) + ": " + std::strerror(errno));
    return true;
  }
  std::error_code no_path;
  const std::string absolute = std::filesystem::absolute(source.source, no_path).string();
  if (no_path) {
    ::close(file);
    fail(index, "cannot make its path absolute: " + no_path.message());
    return true;
  }
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    const int pipe_error = errno;
    ::close(file);
    // Descriptors run short while others run: this source waits for them.
    if ((pipe_error == EMFILE || pipe_error == ENFILE) && !running_.empty()) return false;
    fail(index, std::string("cannot start its conversion: ") + std::strerror(pipe_error));
    return true;
  }
  Worker worker{0, index, report[0]};
  const WorkerPlan work{absolute, inside(plan_.absolute_outdir, source.name), plan_.record_end, report[1], file,
                        ::getpid(), run_mask_};
  // What the batch's streams hold must not be written twice.
  std::fflush(nullptr);
  worker.pid = ::fork();
  if (worker.pid == 0) {
    ::close(report[0]);
    run_worker(work);
  }
  const int fork_error = errno;
  ::close(file);
  ::close(report[1]);
  if (worker.pid < 0) {
    ::close(report[0]);
    if (fork_error == EAGAIN && !running_.empty()) return false;
    fail(index, std::string("cannot start its conversion: ") + std::strerror(fork_error));
    return true;
  }
  source.state = State::running;
  running_.push_back(worker);
  return true;
}

void Supervisor::ended(Worker& worker, int status) {
  remove_what_is_left(worker);
  BatchSource& source = sources_[worker.index];
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
    source.state = State::converted;
    progress_.finished(source, dem_shown(source));
    return;
  }
  std::string reason = reason_in_log(log_of(source));
  if (WIFSIGNALED(status)) {
    const char* name = ::strsignal(WTERMSIG(status));
    reason = "its conversion was ended by signal " + std::to_string(WTERMSIG(status)) + " (" +
             (name != nullptr ? name : "unknown") + ")";
  } else if (reason.empty()) {
    reason = "the conversion failed with exit code " + std::to_string(WEXITSTATUS(status)) + "; its log is " +
             log_shown(source);
  }
  fail(worker.index, std::move(reason));
}

std::vector<std::pair<Worker, int>> Supervisor::take_ended() {
  std::vector<std::pair<Worker, int>> done;
  std::erase_if(running_, [&done](const Worker& worker) {
    int status = 0;
    if (::waitpid(worker.pid, &status, WNOHANG) != worker.pid) return false;
    done.emplace_back(worker, status);
    return true;
  });
  return done;
}

// Takes the result of every worker that has ended.
void Supervisor::reap() {
  for (auto& [worker, status] : take_ended()) ended(worker, status);
}

// Waits up to wait for a worker's end or a signal; the signal's number
// when one came that ends the batch, else 0.
int Supervisor::ending_signal(std::chrono::milliseconds wait) {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(wait);
  const timespec timeout{static_cast<time_t>(seconds.count()),
                         static_cast<long>(std::chrono::nanoseconds(wait - seconds).count())};
  const int taken = ::sigtimedwait(&watched_, nullptr, &timeout);
  return taken > 0 && taken != SIGCHLD ? taken : 0;
}

void Supervisor::run() {
  const std::chrono::milliseconds tick{100};
  std::size_t next = 0;
  while (next < sources_.size() || !running_.empty()) {
    while (running_.size() < plan_.jobs && next < sources_.size()) {
      // A signal that came meanwhile stops the batch before it starts more.
      if (const int signal_number = ending_signal(std::chrono::milliseconds(0)); signal_number != 0)
        stop(signal_number);
      if (!start(next)) break;
      ++next;
    }
    progress_.draw();
    if (running_.empty()) continue;
    if (const int signal_number = ending_signal(tick); signal_number != 0) stop(signal_number);
    reap();
  }
}

void Supervisor::stop(int signal_number) {
  for (const Worker& worker : running_) ::kill(worker.pid, SIGTERM);
  // Each removes its temporary DEM and unpacked archive as it ends; one
  // that will not end is killed after a while.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool killed = false;
  while (!running_.empty()) {
    for (const auto& done : take_ended()) remove_what_is_left(done.first);
    if (running_.empty()) break;
    if (!killed && std::chrono::steady_clock::now() > deadline) {
      for (const Worker& worker : running_) ::kill(worker.pid, SIGKILL);
      killed = true;
    }
    ending_signal(std::chrono::milliseconds(50));
  }
  std::size_t stopped = 0;
  for (const BatchSource& source : sources_) stopped += source.state == State::running ? 1 : 0;
  progress_.stopped(signal_number, stopped);
  // Ends as the signal would have ended it.
  struct sigaction by_default {};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  ::sigaction(signal_number, &by_default, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  ::raise(signal_number);
  ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
  ::_exit(128 + signal_number);
}

}  // namespace

void supervise_batch(const BatchPlan& plan, std::vector<BatchSource>& sources, BatchProgress& progress) {
  Supervisor supervisor(plan, sources, progress);
  supervisor.run();
}

}  // namespace kelvador::program
