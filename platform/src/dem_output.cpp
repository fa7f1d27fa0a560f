#include "platform/dem_output.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/removal_on_signal.h"

namespace kelvador::platform {

namespace {

// The name a chain of symbolic links ends in: the file a write through name
// would write (it need not exist).
std::string link_target(const std::string& name) {
  std::string path = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) return path;
    std::vector<char> text(PATH_MAX + 1);
    const ssize_t length = ::readlink(path.c_str(), text.data(), PATH_MAX);
    if (length <= 0) return path;
    std::string next(text.data(), static_cast<std::size_t>(length));
    const std::size_t slash = path.find_last_of('/');
    if (next.front() != '/' && slash != std::string::npos) next.insert(0, path, 0, slash + 1);
    path = next;
  }
  return path;
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether name could be opened for writing as it stands: no folder, and a
// file that exists is writable. 0, or the system's error number of why not.
int writable_in_place(const std::string& name) {
  struct stat file {};
  if (::stat(name.c_str(), &file) != 0) return errno == ENOENT ? 0 : errno;
  if (S_ISDIR(file.st_mode)) return EISDIR;
  return ::access(name.c_str(), W_OK) == 0 ? 0 : errno;
}

// The files a DEM is written into directly: nothing may be put in their place.
bool is_written_directly(mode_t mode) { return S_ISFIFO(mode) || S_ISCHR(mode); }

// What stands at a name that is neither a plain file, a folder, a FIFO
// nor a character device.
const char* kind_of(mode_t mode) {
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISBLK(mode)) return "a block device";
  return "not a plain file";
}

// The mode a new file gets from fopen: 0666 less the umask.
mode_t new_file_mode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

bool is_folder(const std::string& name) {
  struct stat file {};
  return ::lstat(name.c_str(), &file) == 0 && S_ISDIR(file.st_mode);
}

// Puts temporary at target; 0, or the system's error number. A file that
// stands at target is exchanged with temporary, and then removed under
// that name: replacing a file by a rename makes ext4 start writing the new
// one out, which the run would wait for, and an exchange does not. Where
// nothing stands at target, or the file system cannot exchange, a rename.
// A folder put at target since it was looked at goes back, and the rename
// refuses it as it always has.
int exchange_or_rename(const std::string& temporary, const std::string& target) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    if (!is_folder(temporary)) {
      ::unlink(temporary.c_str());
      return 0;
    }
    if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) return errno;
  }
  return ::rename(temporary.c_str(), target.c_str()) == 0 ? 0 : errno;
}

}  // namespace

DemOutput::~DemOutput() { discard(); }

bool DemOutput::create(const std::string& name, FileHandle& stream, std::string& why) {
  struct stat file {};
  if (::stat(name.c_str(), &file) == 0 && !S_ISREG(file.st_mode) && !S_ISDIR(file.st_mode)) {
    if (is_written_directly(file.st_mode)) return open_directly(name, stream, why);
    why = std::string("it is ") + kind_of(file.st_mode) + "; a DEM is written to a plain file, a FIFO or a character device";
    return false;
  }
  target_ = link_target(name);
  const int error = create_temporary(stream);
  if (error == 0) return true;
  why = std::strerror(error);
  return false;
}

bool DemOutput::open_directly(const std::string& name, FileHandle& stream, std::string& why) {
  const int descriptor = ::open(name.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    why = std::strerror(errno);
    return false;
  }
  // Something else put there since it was looked at is not written into.
  struct stat opened {};
  if (::fstat(descriptor, &opened) != 0 || !is_written_directly(opened.st_mode)) {
    ::close(descriptor);
    why = "it changed while it was opened";
    return false;
  }
  stream.reset(::fdopen(descriptor, "wb"));
  if (!stream) {
    why = std::strerror(errno);
    ::close(descriptor);
    return false;
  }
  target_ = name;
  return true;
}

int DemOutput::create_temporary(FileHandle& stream) {
  if (const int error = writable_in_place(target_); error != 0) return error;
  // A short name of its own: the final name may already be as long as a
  // name can be. Made in place, so nothing can fail between the file's
  // creation and the note that removes it.
  temporary_ = folder_of(target_) + "/.kelvador-dem-XXXXXX";
  const SignalsHeldBack held_back;
  const int descriptor = ::mkostemp(temporary_.data(), O_CLOEXEC);
  if (descriptor < 0) return errno;
  remove_on_signal_file(temporary_);
  pending_ = true;
  // The mode the DEM would have had when written in place.
  struct stat old {};
  ::fchmod(descriptor, ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : new_file_mode());
  stream.reset(::fdopen(descriptor, "wb"));
  if (stream) return 0;
  const int error = errno;
  ::close(descriptor);
  discard();
  return error;
}

bool DemOutput::replaces(dev_t device, ino_t inode) const {
  struct stat file {};
  return !target_.empty() && ::stat(target_.c_str(), &file) == 0 && file.st_dev == device && file.st_ino == inode;
}

int DemOutput::put_in_place() {
  if (!pending_) return 0;
  pending_ = false;
  // Until the temporary name is gone, what stands there (the new DEM, or
  // the old one after an exchange) is the signals' to remove; no signal
  // breaks in between the steps.
  const SignalsHeldBack held_back;
  const int error = exchange_or_rename(temporary_, target_);
  if (error != 0) ::unlink(temporary_.c_str());
  remove_on_signal_forget_file();
  return error;
}

void DemOutput::discard() {
  if (!pending_) return;
  pending_ = false;
  ::unlink(temporary_.c_str());
  remove_on_signal_forget_file();
}

}  // namespace kelvador::platform
