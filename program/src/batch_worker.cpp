#include "batch_worker.h"

#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "base/exit_codes.h"
#include "batch_cell_id.h"
#include "one_line_text.h"
#include "platform/console_stream.h"
#include "platform/private_folder.h"
#include "platform/removal_on_signal.h"
#include "program/guarded_run.h"

namespace kelvador::program {

namespace {

// A reason on the log before the run could start, and the end.
[[noreturn]] void fail_before_run(const char* what) {
  std::fprintf(stderr, "kelvador: %s: %s\n", what, std::strerror(errno));
  std::fflush(stderr);
  ::_exit(base::exit_failure);
}

// The private working folder, made here rather than by the batch so that
// a batch killed at any moment leaves none behind: from the moment it
// exists, a signal (the batch's death among them) removes it. Its path
// goes to the batch, which removes what a worker killed outright leaves.
std::string make_working_folder(const WorkerPlan& plan) {
  std::string error;
  std::string folder = platform::make_private_folder("kelvador-batch-", error);
  if (folder.empty()) {
    std::fprintf(stderr, "kelvador: %s\n", error.c_str());
    std::fflush(stderr);
    ::_exit(base::exit_failure);
  }
  platform::remove_on_signal_working_folder(folder);
  const std::string report = folder + '\n';
  // Shorter than a pipe's atomic write, and the pipe is empty.
  if (::write(plan.folder_report, report.data(), report.size()) != static_cast<ssize_t>(report.size())) {
    platform::remove_private_folder(folder);
    fail_before_run("cannot tell the batch its working folder");
  }
  ::close(plan.folder_report);
  return folder;
}

// The standard streams onto the log and /dev/null.
void take_streams(const WorkerPlan& plan) {
  if (::dup2(plan.log, STDOUT_FILENO) < 0 || ::dup2(plan.log, STDERR_FILENO) < 0) ::_exit(base::exit_failure);
  ::close(plan.log);
  const int nothing = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (nothing < 0 || ::dup2(nothing, STDIN_FILENO) < 0) fail_before_run("cannot open /dev/null");
  ::close(nothing);
  std::clearerr(stdin);
}

// The working folder and the temporary files' folder the private one.
void enter(const std::string& folder) {
  if (::chdir(folder.c_str()) != 0) fail_before_run("cannot enter the working folder");
  if (::setenv("TMPDIR", folder.c_str(), 1) != 0) fail_before_run("cannot set TMPDIR");
}

int convert(const WorkerPlan& plan) {
  std::vector<std::string> arguments;
  if (!plan.record_end.empty()) arguments.push_back(plan.record_end);
  arguments.push_back(plan.source);
  arguments.push_back(plan.output);
  const std::unique_ptr<platform::ConsoleStream> console = platform::ConsoleStream::open(STDOUT_FILENO);
  std::FILE* console_stream = console ? console->get() : stdout;
  const ErrorLineStart line_start = [&console] {
    if (console) console->end_line_before(stderr);
  };
  // The cell module the batch converts, said on the log before the
  // conversion goes on.
  const CellIdChoice choice = [&line_start](const std::string& prefix, std::string& cell_id, std::string& reason) {
    const CellIdChosen chosen = batch_cell_id(prefix);
    if (!chosen.chosen) {
      reason = chosen.text;
      return false;
    }
    cell_id = chosen.cell_id;
    line_start();
    std::fprintf(stderr, "kelvador: converting %s\n", escaped_controls(chosen.text).c_str());
    std::fflush(stderr);
    return true;
  };
  return guarded_run(arguments, stdin, console_stream, stderr, line_start, choice);
}

}  // namespace

void run_worker(const WorkerPlan& plan) {
  // A batch that ends by any means takes its conversions with it.
  if (::prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || ::getppid() != plan.batch) ::_exit(base::exit_failure);
  take_streams(plan);
  const std::string folder = make_working_folder(plan);
  enter(folder);
  // Signals held back since the fork (a SIGTERM of the batch among them)
  // now reach the run's own handlers, which remove what it made.
  ::sigprocmask(SIG_SETMASK, &plan.run_mask, nullptr);
  int code = base::exit_failure;
  try {
    code = convert(plan);
  } catch (...) {
    std::fputs("kelvador: out of memory\n", stderr);
  }
  std::fflush(nullptr);
  // The folder goes with the conversion; the batch removes only what a
  // worker killed outright leaves.
  platform::remove_private_folder(folder);
  // Not exit: the batch's own state (its atexit calls, its streams) is
  // not this process's to finish.
  ::_exit(code);
}

}  // namespace kelvador::program
