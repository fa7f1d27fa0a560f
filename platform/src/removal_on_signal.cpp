#include "platform/removal_on_signal.h"

#include <fcntl.h>
#include <limits.h>
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

namespace kelvador::platform {

namespace {

// A path the handler may read at any moment: the text is written first and
// marked as set last, so the handler never sees half of one.
struct SignalPath {
  char text[PATH_MAX] = {};
  volatile std::sig_atomic_t set = 0;
};

SignalPath removed_file;
SignalPath removed_folder;
SignalPath removed_working_folder;

void keep(SignalPath& place, const std::string& path) {
  place.set = 0;
  if (path.size() >= sizeof place.text) return;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  std::memcpy(place.text, path.c_str(), path.size() + 1);
  // The text is whole before the handler may read it.
  std::atomic_signal_fence(std::memory_order_seq_cst);
  place.set = 1;
}

}  // namespace

void remove_folder_and_files(const char* path) {
  const int folder = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder >= 0) {
    alignas(8) char entries[4096];
    for (;;) {
      const long got = ::syscall(SYS_getdents64, folder, entries, sizeof entries);
      if (got <= 0) break;
      for (long at = 0; at < got;) {
        const char* entry = entries + at;
        unsigned short length = 0;
        std::memcpy(&length, entry + 16, sizeof length);
        const char* name = entry + 19;
        if (std::strcmp(name, ".") != 0 && std::strcmp(name, "..") != 0) ::unlinkat(folder, name, 0);
        at += length;
      }
    }
    ::close(folder);
  }
  ::rmdir(path);
}

namespace {

void remove_kept() {
  if (removed_file.set != 0) ::unlink(removed_file.text);
  if (removed_folder.set != 0) remove_folder_and_files(removed_folder.text);
  // Last: the folder above may lie in it.
  if (removed_working_folder.set != 0) remove_folder_and_files(removed_working_folder.text);
}

void on_signal(int signal_number) {
  remove_kept();
  // The signal now ends the process as it would have without us: it stays
  // blocked until the handler returns, and is then taken by default.
  struct sigaction by_default {};
  by_default.sa_handler = SIG_DFL;
  sigemptyset(&by_default.sa_mask);
  ::sigaction(signal_number, &by_default, nullptr);
  ::raise(signal_number);
}

// Takes signal_number when it would end the process by default. One that
// was ignored when the program started stays ignored (nohup), and one that
// something before us took (a sanitizer's handler) stays its own.
void take_signal(int signal_number) {
  struct sigaction before {};
  if (::sigaction(signal_number, nullptr, &before) != 0 || before.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = on_signal;
  // No other signal breaks into the removal.
  sigfillset(&action.sa_mask);
  ::sigaction(signal_number, &action, nullptr);
}

}  // namespace

void remove_on_signal_install() {
  // A library that ends the process itself (libarchive, out of memory)
  // skips the destructors that would remove them.
  std::atexit(remove_kept);
  // Every signal whose default action ends the process; SIGKILL and
  // SIGSTOP cannot be taken.
  for (int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV, SIGUSR1,
                            SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGSTKFLT, SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,
                            SIGPWR, SIGSYS})
    take_signal(signal_number);
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) take_signal(signal_number);
  // A write beyond the file-size limit (ulimit -f) then fails, and the run
  // says so, instead of ending at once.
  struct sigaction ignored {};
  ignored.sa_handler = SIG_IGN;
  sigemptyset(&ignored.sa_mask);
  ::sigaction(SIGXFSZ, &ignored, nullptr);
}

SignalsHeldBack::SignalsHeldBack() {
  sigset_t all;
  sigfillset(&all);
  ::pthread_sigmask(SIG_BLOCK, &all, &before_);
}

SignalsHeldBack::~SignalsHeldBack() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

void remove_on_signal_file(const std::string& path) { keep(removed_file, path); }
void remove_on_signal_folder(const std::string& path) { keep(removed_folder, path); }
void remove_on_signal_working_folder(const std::string& path) { keep(removed_working_folder, path); }
void remove_on_signal_forget_file() { removed_file.set = 0; }
void remove_on_signal_forget_folder() { removed_folder.set = 0; }

}  // namespace kelvador::platform
