// file_handle.h: an owned C stream, closed when its owner goes.
#ifndef KELVADOR_DRIVER_FILE_HANDLE_H
#define KELVADOR_DRIVER_FILE_HANDLE_H

#include <cstdio>
#include <memory>

struct FileCloser {
  void operator()(std::FILE* file) const noexcept {
    if (file != nullptr) std::fclose(file);
  }
};

using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Closes the stream and tells whether everything that went through it
// arrived: no earlier error on the stream and a clean close. An absent
// stream counts as fine.
inline bool close_checked(FileHandle& file) {
  if (!file) return true;
  const bool clean = std::ferror(file.get()) == 0;
  return std::fclose(file.release()) == 0 && clean;
}

#endif
