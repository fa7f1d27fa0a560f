#include "regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "iso8211/ddf.h"

namespace kelvador::iso8211 {

namespace detail {
namespace {

// What the last open refused, and the error number of why it failed, for
// the caller's reason.
DdfRefusedFile last_refusal = DdfRefusedFile::none;
int last_error = 0;

DdfRefusedFile refusal_of(mode_t mode) {
  if (S_ISREG(mode)) return DdfRefusedFile::none;
  if (S_ISDIR(mode)) return DdfRefusedFile::directory;
  if (S_ISFIFO(mode)) return DdfRefusedFile::fifo;
  if (S_ISCHR(mode)) return DdfRefusedFile::character_device;
  if (S_ISBLK(mode)) return DdfRefusedFile::block_device;
  if (S_ISSOCK(mode)) return DdfRefusedFile::socket;
  return DdfRefusedFile::other;
}

// Refuses what is not a regular file, with the error EINVAL.
bool refused(mode_t mode, int& error) {
  last_refusal = refusal_of(mode);
  if (last_refusal == DdfRefusedFile::none) return false;
  error = EINVAL;
  // Callers of the library read errno as well.
  errno = EINVAL;
  return true;
}

// Closes the descriptor after a failed call, whose error number is error.
std::FILE* closed_after(int descriptor, int error) {
  ::close(descriptor);
  errno = error;
  return nullptr;
}

}  // namespace

std::FILE* open_regular_file(const std::string& name, int& error) {
  last_refusal = DdfRefusedFile::none;
  error = 0;
  // What the name is, before anything is opened: a device is never opened.
  struct stat named {};
  if (::stat(name.c_str(), &named) == 0 && refused(named.st_mode, error)) return nullptr;
  // Without blocking, in case the name was changed into a FIFO meanwhile;
  // the open file itself is what counts.
  const int descriptor = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (descriptor < 0) {
    error = errno;
    return nullptr;
  }
  struct stat opened {};
  if (::fstat(descriptor, &opened) != 0) return closed_after(descriptor, error = errno);
  if (refused(opened.st_mode, error)) return closed_after(descriptor, error);
  const int flags = ::fcntl(descriptor, F_GETFL);
  if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0)
    return closed_after(descriptor, error = errno);
  std::FILE* stream = ::fdopen(descriptor, "rb");
  if (stream == nullptr) return closed_after(descriptor, error = errno);
  return stream;
}

void note_open_error(int error) { last_error = error; }

}  // namespace detail

DdfRefusedFile ddf_open_refusal() { return detail::last_refusal; }

int ddf_open_error() { return detail::last_error; }

const char* ddf_refused_file_words(DdfRefusedFile kind) {
  switch (kind) {
    case DdfRefusedFile::none: return "a regular file";
    case DdfRefusedFile::directory: return "a directory";
    case DdfRefusedFile::fifo: return "a FIFO";
    case DdfRefusedFile::character_device: return "a character device";
    case DdfRefusedFile::block_device: return "a block device";
    case DdfRefusedFile::socket: return "a socket";
    case DdfRefusedFile::other: break;
  }
  return "not a regular file";
}

}  // namespace kelvador::iso8211
