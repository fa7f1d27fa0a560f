#include "removal_on_signal.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>

namespace {

// A path the handler may read at any moment: the text is written first and
// marked as set last, so the handler never sees half of one.
struct SignalPath {
  char text[PATH_MAX] = {};
  volatile std::sig_atomic_t set = 0;
};

SignalPath removed_file;
SignalPath removed_folder;

void keep(SignalPath& place, const std::string& path) {
  place.set = 0;
  if (path.size() >= sizeof place.text) return;
  std::memcpy(place.text, path.c_str(), path.size() + 1);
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
}

void on_signal(int signal_number) {
  remove_kept();
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

}  // namespace

void remove_on_signal_install() {
  // A library that ends the process itself (libarchive, out of memory)
  // skips the destructors that would remove them.
  std::atexit(remove_kept);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    for (int blocked : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) sigaddset(&action.sa_mask, blocked);
    // A signal that was ignored when the program started stays ignored.
    struct sigaction before {};
    if (::sigaction(signal_number, nullptr, &before) == 0 && before.sa_handler == SIG_IGN) continue;
    ::sigaction(signal_number, &action, nullptr);
  }
}

void remove_on_signal_file(const std::string& path) { keep(removed_file, path); }
void remove_on_signal_folder(const std::string& path) { keep(removed_folder, path); }
void remove_on_signal_forget_file() { removed_file.set = 0; }
void remove_on_signal_forget_folder() { removed_folder.set = 0; }
