#include "platform/store_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "cellstore/cell_record.h"

namespace kelvador::platform {

namespace {

// Takes the lock; 0, or the system's error number when it cannot.
int take_lock(int descriptor, int how) {
  for (;;) {
    if (::flock(descriptor, how) == 0) return 0;
    if (errno != EINTR) return errno;
  }
}

// A stream of its own on the store's open file, at its start; null with
// the system's error number in error when none can be made.
FileHandle duplicate_stream(int descriptor, const char* mode, int& error) {
  error = 0;
  if (descriptor < 0) {
    error = EBADF;
    return nullptr;
  }
  if (::lseek(descriptor, 0, SEEK_SET) != 0) {
    error = errno;
    return nullptr;
  }
  const int copy = ::fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) {
    error = errno;
    return nullptr;
  }
  FileHandle stream(::fdopen(copy, mode));
  if (!stream) {
    error = errno;
    ::close(copy);
  }
  return stream;
}

}  // namespace

StoreFile::~StoreFile() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

bool StoreFile::lock(std::FILE* waiting_note, std::string& reason) {
  descriptor_ = ::open(cellstore::cell_store_name, O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0666);
  if (descriptor_ < 0) {
    reason = errno == ELOOP ? std::string("random.fil is a symbolic link; the cell store is not written through one")
                            : "cannot create random.fil: " + std::string(std::strerror(errno));
    return false;
  }
  struct stat file {};
  if (::fstat(descriptor_, &file) != 0 || !S_ISREG(file.st_mode)) {
    reason = "random.fil is not a plain file";
    return false;
  }
  // Another name of the same file would be overwritten with the store.
  if (file.st_nlink > 1) {
    reason = "random.fil has " + std::to_string(file.st_nlink) +
             " links (another name for the same file); the cell store is not written through one";
    return false;
  }
  // Locked; or a file system without locks, and the run goes on unlocked.
  if (take_lock(descriptor_, LOCK_EX | LOCK_NB) != EWOULDBLOCK) return true;
  if (waiting_note != nullptr) {
    std::fputs("kelvador: waiting for the other conversion in this folder, which holds random.fil\n", waiting_note);
    std::fflush(waiting_note);
  }
  take_lock(descriptor_, LOCK_EX);
  return true;
}

int StoreFile::finish_writing(std::int64_t length) {
  if (descriptor_ < 0) return EBADF;
  return ::ftruncate(descriptor_, static_cast<off_t>(length)) == 0 ? 0 : errno;
}

bool StoreFile::is_file(const DemOutput& dem) const {
  struct stat file {};
  return descriptor_ >= 0 && ::fstat(descriptor_, &file) == 0 && dem.replaces(file.st_dev, file.st_ino);
}

FileHandle StoreFile::open_for_reading(int& error) { return duplicate_stream(descriptor_, "rb", error); }

}  // namespace kelvador::platform
