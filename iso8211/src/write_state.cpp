#include "write_state.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace ddf_internal {

std::shared_ptr<WriteState> new_write_state() { return std::make_shared<WriteState>(); }

WriteState* writable(DdfFile& file) {
  if (file.mode != 'w' || file.write_failed) return nullptr;
  return file.writing.get();
}

bool emit(DdfFile& file, std::string_view bytes) {
  WriteState& state = *file.writing;
  if (state.reading) {
    // A reading call moved the stream: the writing goes on at its own end.
    const off_t at = ::ftello(file.stream);
    if (at < 0 || ::fseeko(file.stream, state.write_end, SEEK_SET) != 0) {
      file.seek_failed = true;
      file.write_failed = true;
      return false;
    }
    state.read_position = at;
    state.reading = false;
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.stream) != bytes.size()) {
    file.write_failed = true;
    return false;
  }
  state.write_end += static_cast<std::int64_t>(bytes.size());
  return true;
}

bool resume_reading(DdfFile& file) {
  WriteState& state = *file.writing;
  if (state.reading) return true;
  // The seek also hands the pending output to the file; when it fails,
  // what was written may not be there.
  if (::fseeko(file.stream, state.read_position, SEEK_SET) != 0) {
    file.seek_failed = true;
    file.write_failed = true;
    return false;
  }
  state.reading = true;
  return true;
}

bool finish_output(DdfFile& file) {
  const WriteState& state = *file.writing;
  if (file.write_failed) return false;
  if (std::fflush(file.stream) != 0) {
    file.write_failed = true;
    return false;
  }
  // Only a regular file can be cut (a device or pipe takes what it gets).
  const int descriptor = ::fileno(file.stream);
  struct stat info {};
  if (descriptor < 0 || ::fstat(descriptor, &info) != 0) {
    file.write_failed = true;
    return false;
  }
  if (S_ISREG(info.st_mode) && info.st_size != state.write_end && ::ftruncate(descriptor, state.write_end) != 0) {
    file.write_failed = true;
    return false;
  }
  return true;
}

}  // namespace ddf_internal
