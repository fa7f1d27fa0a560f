#include "write_state.h"

#include <sys/stat.h>
#include <unistd.h>

#include <stdio_ext.h>

#include <cstdio>

namespace kelvador::iso8211 {

namespace detail {

std::shared_ptr<WriteState> new_write_state() { return std::make_shared<WriteState>(); }

WriteState* writable(DdfFile& file) {
  if (file.mode != 'w' || file.write_failed) return nullptr;
  return file.writing.get();
}

namespace {

// Pending output in blocks of about this size.
constexpr std::size_t output_block = 1 << 16;

// The pending records to the file, flushed.
bool flush_pending(DdfFile& file) {
  WriteState& state = *file.writing;
  if (state.pending.empty()) return true;
  const bool written = std::fwrite(state.pending.data(), 1, state.pending.size(), file.stream) == state.pending.size() &&
                       std::fflush(file.stream) == 0;
  if (!written) {
    file.write_failed = true;
    return false;
  }
  state.written_end += static_cast<std::int64_t>(state.pending.size());
  state.pending.clear();
  return true;
}

}  // namespace

bool emit(DdfFile& file, std::string_view bytes) {
  WriteState& state = *file.writing;
  if (state.reading) {
    // A reading call moved the stream: the writing goes on at its own end.
    const off_t at = ::ftello(file.stream);
    if (at < 0 || ::fseeko(file.stream, state.written_end, SEEK_SET) != 0) {
      file.seek_failed = true;
      file.write_failed = true;
      return false;
    }
    state.read_position = at;
    state.reading = false;
  }
  state.pending += bytes;
  return state.pending.size() < output_block || flush_pending(file);
}

bool resume_reading(DdfFile& file) {
  WriteState& state = *file.writing;
  if (state.reading) return true;
  if (file.write_failed || !flush_pending(file)) return false;
  if (::fseeko(file.stream, state.read_position, SEEK_SET) != 0) {
    file.seek_failed = true;
    return false;
  }
  state.reading = true;
  return true;
}

bool finish_output(DdfFile& file) {
  const WriteState& state = *file.writing;
  const bool whole = !file.write_failed && flush_pending(file);
  // What a failed write left in the stream's buffer goes, so that the close
  // does not write it after the cut.
  if (!whole) ::__fpurge(file.stream);
  // Only a regular file can be cut (a device or pipe takes what it gets).
  const int descriptor = ::fileno(file.stream);
  struct stat info {};
  if (descriptor < 0 || ::fstat(descriptor, &info) != 0) return false;
  if (S_ISREG(info.st_mode) && info.st_size != state.written_end && ::ftruncate(descriptor, state.written_end) != 0)
    return false;
  return whole;
}

}  // namespace detail

}  // namespace kelvador::iso8211
