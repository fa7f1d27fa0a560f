// file_handle.h: an owned C stream, closed when its owner goes.
#ifndef KELVADOR_PLATFORM_FILE_HANDLE_H
#define KELVADOR_PLATFORM_FILE_HANDLE_H

#include <cerrno>
#include <cstdio>
#include <memory>

namespace kelvador::platform {

// Closes a stream, if there is one.
struct FileCloser {
  void operator()(std::FILE* file) const noexcept {
    if (file != nullptr) std::fclose(file);
  }
};

// A stream closed when its owner goes.
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Closes the stream and tells whether everything that went through it
// arrived: no earlier error on the stream and a clean close. An absent
// stream counts as fine. error: the system's error number of the failure,
// as far as it is still known (0 when not).
inline bool close_checked(FileHandle& file, int& error) {
  error = 0;
  if (!file) return true;
  const bool clean = std::ferror(file.get()) == 0;
  if (!clean) error = errno;
  if (std::fclose(file.release()) != 0) {
    error = errno;
    return false;
  }
  return clean;
}

// close_checked, when the error number does not matter.
inline bool close_checked(FileHandle& file) {
  int ignored = 0;
  return close_checked(file, ignored);
}

// Flushes stream, which stays open, and tells whether everything written
// through it arrived. error: the system's error number of the failure, as
// far as it is still known (0 when not).
inline bool flush_checked(std::FILE* stream, int& error) {
  error = 0;
  if (std::fflush(stream) == 0 && std::ferror(stream) == 0) return true;
  error = errno;
  return false;
}

}  // namespace kelvador::platform

#endif
