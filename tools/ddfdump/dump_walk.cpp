#include "ddfdump/dump_walk.h"

#include <cstdint>
#include <string>

#include "base/exit_codes.h"
#include "ddfdump/dump_text.h"
#include "iso8211/ddf.h"

namespace dump_walk {

using namespace kelvador::iso8211;

namespace {

using dump_text::put_hex;
using dump_text::put_text;

void emit(std::FILE* out, const std::string& line) {
  std::fwrite(line.data(), 1, line.size(), out);
  std::fputc('\n', out);
}

std::string value_line(std::int16_t status, const std::string& tag, char leader_id, const std::string& label,
                       const std::string& format, std::int32_t length, const std::string& value) {
  std::string line = std::to_string(status) + '\t';
  put_text(line, tag);
  line += '\t';
  put_text(line, std::string(1, leader_id));
  line += '\t';
  put_text(line, label);
  line += '\t';
  put_text(line, format);
  line += '\t' + std::to_string(length) + '\t';
  if (format.find('B') != std::string::npos) {
    put_hex(line, value, length);
  } else {
    put_text(line, value);
  }
  return line;
}

// Walks the data records; true when the walk ended on the file's last value.
bool dump_values(std::FILE* stream, std::FILE* out) {
  std::int16_t status = 0;
  std::string last_tag;
  const WalkEnd end = walk_values(stream, status, [&](const WalkedValue& v) {
    emit(out, value_line(v.status, v.tag, v.leader_id, v.label, v.format, v.length, v.value));
    last_tag = v.tag;
    return true;
  });
  if (end == WalkEnd::read_failed) emit(out, "end\t" + std::to_string(status));
  if (end == WalkEnd::unnamed) {
    std::string line = "check\t0\t";
    put_text(line, last_tag);
    emit(out, line);
  }
  return end == WalkEnd::last_value;
}

// A read the system failed looks like the end of the file: a walk may have
// stopped short. Says so on standard error; true when nothing failed.
bool read_whole(std::FILE* stream, const char* path) {
  const DdfSystemFailure failure = ddf_system_failure(stream);
  if (failure == DdfSystemFailure::memory) std::fputs("ddfdump: out of memory\n", stderr);
  if (failure == DdfSystemFailure::read_or_seek)
    std::fprintf(stderr, "ddfdump: cannot read %s: a read or seek of the file failed\n", path);
  return failure == DdfSystemFailure::none;
}

// A data record too large to read ends the walk as damage would: says so.
void tell_record_too_large(std::FILE* stream, const char* path) {
  if (!ddf_record_too_large(stream)) return;
  std::fprintf(stderr, "ddfdump: cannot read %s: a data record is larger than %lld MiB\n", path,
               static_cast<long long>(ddf_largest_field_area >> 20));
}

// A name that is no regular file is refused without a wait: says what it is.
void tell_refusal(const char* path) {
  const DdfRefusedFile refused = ddf_open_refusal();
  if (refused == DdfRefusedFile::none) return;
  std::fprintf(stderr, "ddfdump: cannot open %s: it is %s, not a regular file\n", path,
               ddf_refused_file_words(refused));
}

}  // namespace

int dump_file(const char* path, std::FILE* out) {
  std::int32_t level = 0;
  std::string inline_code_ext;
  std::string char_set;
  std::FILE* stream = nullptr;
  DdfStreamGuard file(stream);
  int opened = ddf_open(path, 'R', level, inline_code_ext, char_set, stream);
  if (opened == 0) {
    emit(out, "open\t0");
    if (stream == nullptr) tell_refusal(path);
    if (stream != nullptr) {
      read_whole(stream, path);
      emit(out, "close\t" + std::to_string(file.close()));
    }
    return kelvador::base::exit_failure;
  }
  std::string line = "open\t1\t" + std::to_string(level) + '\t';
  put_text(line, inline_code_ext);
  line += '\t';
  put_text(line, char_set);
  emit(out, line);
  std::string ddr;
  std::int16_t status = 0;
  int read = ddf_read_ddr(stream, ddr, status);
  emit(out, "ddr\t" + std::to_string(read) + '\t' + std::to_string(status));
  bool complete = read != 0 && dump_values(stream, out);
  tell_record_too_large(stream, path);
  complete = read_whole(stream, path) && complete;
  int closed = file.close();
  emit(out, "close\t" + std::to_string(closed));
  return complete && closed == 1 ? kelvador::base::exit_success : kelvador::base::exit_failure;
}

}  // namespace dump_walk
