#include "ddfcopy/copy_walk.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "ddfdump/dump_walk.h"
#include "iso8211/ddf.h"

namespace copy_walk {

using namespace kelvador::iso8211;

namespace {

// Why a call on the file failed when the system failed it, else "".
std::string system_reason(std::FILE* stream, const std::string& name, int error) {
  switch (ddf_system_failure(stream)) {
    case DdfSystemFailure::none: return "";
    case DdfSystemFailure::memory: return "out of memory";
    case DdfSystemFailure::read_or_seek: return "cannot read " + name + ": " + std::strerror(error);
    case DdfSystemFailure::write: return "cannot write " + name + ": " + std::strerror(error);
  }
  return "";
}

struct Files {
  const std::string& in;
  const std::string& out;
  const std::string& out_name;  // out as the reasons name it
  std::FILE*& input;
  std::FILE*& output;
};

// The reason for a failed call: the system's, when it failed a file, else
// what the call was about.
bool failed(const Files& files, std::string& reason, const std::string& what) {
  const int error = errno;
  reason = system_reason(files.output, files.out_name, error);
  if (reason.empty()) reason = system_reason(files.input, files.in, error);
  if (reason.empty()) reason = what;
  return false;
}

std::string record_words(long record) { return "data record " + std::to_string(record); }

// Where the walk stands: the record being copied and its field in hand.
struct Position {
  long record = 0;
  bool in_record = false;
  std::int32_t field = 0;
};

// Writes one value handed out by the reading where it belongs, and the
// record when the value is its last.
bool copy_value(const Files& files, Position& at, const dump_walk::WalkedValue& walked, std::string& reason) {
  const std::string& tag = walked.tag;
  DdfRecordLeader leader;
  std::int32_t field = 0;
  if (ddf_check_record(files.input, leader, field) == 0)
    return failed(files, reason, files.in + ": the reading cannot name the record of a value");
  if (!at.in_record) {
    ++at.record;
    at.in_record = true;
    at.field = field;
    if (ddf_begin_record(files.output, leader) == 0)
      return failed(files, reason, files.in + ": the leader of " + record_words(at.record) + " cannot be written");
  } else if (field != at.field) {
    at.field = field;
    if (ddf_end_field(files.output) == 0)
      return failed(files, reason, files.in + ": " + record_words(at.record) + ", a field of tag " + tag +
                                       " would not read back as it is");
  }
  if (ddf_write_subfield(files.output, tag, walked.value, static_cast<std::int32_t>(walked.value.size())) == 0)
    return failed(files, reason, files.in + ": " + record_words(at.record) + ", a value of field " + tag +
                                     " cannot be written so that it reads back as it is");
  if (walked.status != DDF_RECORD_END && walked.status != DDF_FILE_END) return true;
  at.in_record = false;
  if (ddf_end_record(files.output) != 0) return true;
  std::string why = files.in + ": " + record_words(at.record) + " cannot be written so that it reads back as it is";
  // Under a reused leader every record must keep the shape of the one that
  // announced the reuse.
  if (leader.leader_id == 'R') why += "; its fields are not as long as those of the record whose leader it reuses";
  return failed(files, reason, why);
}

// Every value of every data record, up to the file's last, read as ddfdump
// reads them.
bool copy_records(const Files& files, std::string& reason) {
  Position at;
  std::int16_t status = DDF_FAILED;
  const dump_walk::WalkEnd end = dump_walk::walk_values(
      files.input, status, [&](const dump_walk::WalkedValue& walked) { return copy_value(files, at, walked, reason); });
  switch (end) {
    case dump_walk::WalkEnd::last_value: return true;
    case dump_walk::WalkEnd::stopped: return false;
    case dump_walk::WalkEnd::unnamed: return failed(files, reason, files.in + ": a value cannot be named");
    case dump_walk::WalkEnd::read_failed: break;
  }
  return failed(files, reason, files.in + ": " + record_words(at.record + (at.in_record ? 0 : 1)) +
                                   " cannot be read; the file is copied only when it reads to its end");
}

// After a DDR that the end of the file follows: the reading finds no record.
bool no_record_follows(const Files& files, std::string& reason) {
  std::string tag;
  std::string value;
  char leader_id = ' ';
  std::int32_t length = 0;
  std::int16_t status = DDF_FAILED;
  if (ddf_read_subfield(files.input, tag, leader_id, value, length, status) == 0 && status == DDF_FILE_END) return true;
  return failed(files, reason, files.in + ": what follows its data descriptive record, after the mark of its end, "
                                          "is not the end of the file");
}

// The data descriptive record, then the records.
bool copy_contents(const Files& files, std::string& reason) {
  std::int32_t level = 0;
  std::string inline_code_ext;
  std::string char_set;
  if (ddf_open(files.in, 'R', level, inline_code_ext, char_set, files.input) == 0) {
    if (files.input == nullptr)
      return failed(files, reason, "cannot open " + files.in + ": " + std::strerror(ddf_open_error()));
    return failed(files, reason, files.in + " is not an ISO 8211 file: its leader cannot be read");
  }
  std::string ddr;
  std::int16_t status = DDF_FAILED;
  if (ddf_read_ddr(files.input, ddr, status) == 0)
    return failed(files, reason, files.in + ": its data descriptive record cannot be read");
  DdfDdrLayout layout;
  std::vector<DdfFieldDescription> fields;
  if (ddf_read_descriptions(files.input, layout, fields) == 0)
    return failed(files, reason, files.in + ": its field descriptions cannot be spelled for writing");
  if (ddf_open(files.out, 'W', level, inline_code_ext, char_set, files.output) == 0)
    return failed(files, reason, "cannot create " + files.out_name + ": " + std::strerror(ddf_open_error()));
  if (ddf_write_ddr(files.output, layout, fields) == 0)
    return failed(files, reason, files.in + ": its data descriptive record cannot be written as it is");
  if (status != DDF_FILE_END) return copy_records(files, reason);
  // The reading takes the file for ended after its DDR: a copy of the DDR
  // alone reads the same only when no record follows.
  return no_record_follows(files, reason);
}

}  // namespace

bool copy_file(const std::string& in, const std::string& out, const std::string& out_name, std::string& reason) {
  std::FILE* input = nullptr;
  std::FILE* output = nullptr;
  DdfStreamGuard input_guard(input);
  DdfStreamGuard output_guard(output);
  const Files files{in, out, out_name, input, output};
  reason.clear();
  if (!copy_contents(files, reason)) return false;
  // The input's close tells nothing new; the output's is where a full disk
  // shows last.
  if (ddf_system_failure(input) != DdfSystemFailure::none) return failed(files, reason, "");
  input_guard.close();
  errno = 0;
  if (output_guard.close() == 0) {
    const int error = errno;
    reason = error != 0 ? "cannot write " + out_name + ": " + std::strerror(error) : "cannot write " + out_name;
    return false;
  }
  return true;
}

}  // namespace copy_walk
