#include "file_table.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <list>
#include <memory>
#include <new>

#include "data_record.h"
#include "iso8211/ddf.h"
#include "record_write.h"
#include "regular_file.h"
#include "stream_read.h"
#include "write_state.h"

namespace kelvador::iso8211 {

namespace detail {
namespace {

// Newest first. The list and the current file are process-wide.
std::list<std::unique_ptr<DdfFile>> open_file_list;

std::list<std::unique_ptr<DdfFile>>& open_files() { return open_file_list; }

struct StreamCloser {
  void operator()(std::FILE* stream) const noexcept { std::fclose(stream); }
};

// Reads the start of the leader as ddf_open gives it back.
bool read_leader_start(std::FILE* stream, std::int32_t& level, std::string& inline_code_ext, std::string& char_set) {
  std::string skipped;
  if (!read_bytes(stream, skipped, 5)) return false;
  if (!read_number(stream, 1, level)) return false;
  if (level < 1 || level > 3) return false;
  if (!read_bytes(stream, skipped, 1)) return false;
  if (!read_text(stream, inline_code_ext, 1)) return false;
  if (!read_bytes(stream, skipped, 9)) return false;
  if (!read_text(stream, char_set, 3)) return false;
  return seek_to_start(current_file());
}

// A file opened for writing: the leader its DDR will have, as far as the
// open gives it, and the writing mode's state.
void prepare_writing(DdfFile& file, std::int32_t level, const std::string& inline_code_ext,
                     const std::string& char_set) {
  file.mode = 'w';
  file.writing = new_write_state();
  auto leader = std::make_unique<DdrLeader>();
  leader->interchange_level = level;
  leader->inline_code_ext = inline_code_ext.empty() ? '\0' : inline_code_ext.front();
  leader->tail.ext_charset = char_set;
  leader->tail.tag_size = 0;
  file.ddr_leader = std::move(leader);
}

// A file opened for writing gets the record in hand and is cut to what was
// written; false when that fails or anything written before failed.
bool complete_output(DdfFile& file) {
  if (file.mode != 'w' || !file.writing) return true;
  WriteState& state = *file.writing;
  bool complete = true;
  try {
    if (state.in_record && !file.write_failed) complete = write_record_in_hand(file, state);
  } catch (const std::bad_alloc&) {
    file.memory_refused = true;
    complete = false;
  }
  return finish_output(file) && complete;
}

// Reads of a file opened for reading are this large (a smaller file's are
// its size), not the 4 KiB of a stream's own buffer: a cell module of
// 23 MB is read in two dozen reads.
constexpr std::int64_t read_buffer_size = std::int64_t{1} << 20;

// Gives the stream of a file opened for reading its large buffer, before
// anything is read. Without the memory for it, the stream keeps its own.
void give_read_buffer(DdfFile& file) {
  struct stat opened {};
  if (::fstat(::fileno(file.stream), &opened) != 0 || opened.st_size <= 0) return;
  const auto size = static_cast<std::size_t>(std::min<std::int64_t>(opened.st_size + 1, read_buffer_size));
  try {
    file.read_buffer = std::make_unique_for_overwrite<char[]>(size);
  } catch (const std::bad_alloc&) {
    return;
  }
  std::setvbuf(file.stream, file.read_buffer.get(), _IOFBF, size);
}

// The stream of a file opened for reading or for writing; null with the
// system's error number when it cannot be opened.
std::FILE* open_stream(const std::string& name, bool writing, int& error) {
  if (!writing) return open_regular_file(name, error);
  std::FILE* stream = std::fopen(name.c_str(), "w+b");
  if (stream == nullptr) error = errno;
  return stream;
}

}  // namespace

DdfFile* current = nullptr;

bool ddf_select(std::FILE* stream) {
  // Every call selects; the file in hand usually is the one asked for.
  if (current != nullptr && stream != nullptr && current->stream == stream) return true;
  current = nullptr;
  if (stream == nullptr) return false;
  for (const auto& file : open_files()) {
    if (file->stream == stream) {
      current = file.get();
      return true;
    }
  }
  return false;
}

bool seek_to_start(DdfFile& file) {
  if (::fseeko(file.stream, 0, SEEK_SET) == 0) return true;
  file.seek_failed = true;
  return false;
}

bool probe_end(std::FILE* stream, std::int16_t& status) {
  if (!ddf_select(stream)) return false;
  // A file being written has no end to look for.
  if (current->mode != 'r') return true;
  int c = std::getc(stream);
  if (c == EOF && !std::feof(stream)) return false;
  if (c == EOF || c == 26 || c == '^') status = DDF_FILE_END;
  // The byte read goes back to the stream, as a step back by one would
  // put it, without a seek.
  if (c != EOF && std::ungetc(c, stream) == EOF) return false;
  return true;
}

}  // namespace detail

using namespace detail;

int ddf_open(const std::string& file_name, char mode, std::int32_t& level, std::string& inline_code_ext,
             std::string& char_set, std::FILE*& stream) {
  const bool writing = mode == 'W' || mode == 'w';
  if (mode != 'R' && mode != 'r' && !writing) return 0;
  stream = nullptr;
  note_open_error(0);
  try {
    // Closes the stream on every way out until the table lists it.
    int error = 0;
    std::unique_ptr<std::FILE, StreamCloser> opened(open_stream(file_name, writing, error));
    if (!opened) {
      note_open_error(error);
      return 0;
    }
    auto file = std::make_unique<DdfFile>();
    file->stream = opened.get();
    if (writing) prepare_writing(*file, level, inline_code_ext, char_set);
    open_files().push_front(std::move(file));
    stream = opened.release();
    current = open_files().front().get();
    if (!writing) give_read_buffer(*current);
    if (!writing && !read_leader_start(stream, level, inline_code_ext, char_set)) return 0;
    current = nullptr;
    return 1;
  } catch (const std::bad_alloc&) {
    // Before the file is listed the stream is closed and the caller's null.
    if (ddf_select(stream)) {
      current->memory_refused = true;
    } else {
      note_open_error(ENOMEM);
      errno = ENOMEM;
    }
    return 0;
  }
}

DdfSystemFailure ddf_system_failure(std::FILE* stream) {
  if (!ddf_select(stream)) return DdfSystemFailure::none;
  if (current->write_failed) return DdfSystemFailure::write;
  if (current->memory_refused) return DdfSystemFailure::memory;
  if (std::ferror(stream) != 0 || current->seek_failed) return DdfSystemFailure::read_or_seek;
  return DdfSystemFailure::none;
}

int ddf_close(std::FILE*& stream) {
  if (!ddf_select(stream)) return 0;
  DdfFile* file = current;
  release_record(stream);
  const bool complete = complete_output(*file);
  // A failed close still releases the file: the stream is gone either way.
  bool closed = std::fclose(file->stream) == 0 && complete;
  stream = nullptr;
  auto& files = open_files();
  for (auto it = files.begin(); it != files.end(); ++it) {
    if (it->get() == file) {
      files.erase(it);
      break;
    }
  }
  current = nullptr;
  return closed ? 1 : 0;
}

}  // namespace kelvador::iso8211
