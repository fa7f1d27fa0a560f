#include "ddfcopy/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace {

// The temporary file a signal removes, in a buffer a handler may read.
char pending_name[4096];
volatile std::sig_atomic_t pending_set = 0;

extern "C" void remove_pending_and_end(int signal_number) {
  if (pending_set != 0) ::unlink(pending_name);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

constexpr int removing_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

void remove_on_signal(const std::string& name) {
  if (name.size() >= sizeof pending_name) return;
  std::memcpy(pending_name, name.c_str(), name.size() + 1);
  pending_set = 1;
  for (int signal_number : removing_signals) std::signal(signal_number, remove_pending_and_end);
}

// Holds the signals that remove the temporary file while it is made and
// noted, so that none comes between the two.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int signal_number : removing_signals) sigaddset(&held, signal_number);
    ::sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_{};
};

void forget_on_signal() { pending_set = 0; }

// The file a write through name reaches, following symbolic links; name
// itself when it is none.
std::string link_end(const std::string& name) {
  std::filesystem::path path = name;
  std::error_code error;
  for (int hops = 0; hops < 40 && std::filesystem::is_symlink(path, error); ++hops) {
    const std::filesystem::path next = std::filesystem::read_symlink(path, error);
    if (error) break;
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return path.string();
}

// The mode fopen gives a new file: 0666 less the umask.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

int OutputFile::prepare(const std::string& name) {
  target_ = link_end(name);
  struct stat existing {};
  const bool exists = ::stat(target_.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) return 0;
  const std::filesystem::path folder = std::filesystem::path(target_).parent_path();
  temporary_ = (folder.empty() ? std::filesystem::path(".") : folder).string() + "/.ddfcopy-XXXXXX";
  int descriptor = -1;
  {
    const SignalsHeld held;
    descriptor = ::mkostemp(temporary_.data(), O_CLOEXEC);
    if (descriptor < 0) return errno;
    pending_ = true;
    remove_on_signal(temporary_);
  }
  // The mode the copy would have had when written in place.
  ::fchmod(descriptor, exists ? (existing.st_mode & 07777) : new_file_mode());
  ::close(descriptor);
  return 0;
}

int OutputFile::put_in_place() {
  if (!pending_) return 0;
  pending_ = false;
  const int error = ::rename(temporary_.c_str(), target_.c_str()) == 0 ? 0 : errno;
  if (error != 0) ::unlink(temporary_.c_str());
  forget_on_signal();
  return error;
}

void OutputFile::discard() {
  if (!pending_) return;
  pending_ = false;
  ::unlink(temporary_.c_str());
  forget_on_signal();
}
