// dump_walk.h: the walk ddfdump makes over one ISO 8211 file, every step
// written as one tab-separated line to a stream of the caller's choice (the
// fuzzers throw the lines away).
#ifndef KELVADOR_TOOLS_DUMP_WALK_H
#define KELVADOR_TOOLS_DUMP_WALK_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "iso8211/ddf.h"

namespace dump_walk {

// One value as the walk hands it out, with its label and format.
struct WalkedValue {
  std::int16_t status;
  const std::string& tag;
  char leader_id;
  const std::string& label;
  const std::string& format;
  std::int32_t length;
  const std::string& value;
};

// How a walk over the values ended.
enum class WalkEnd {
  last_value,      // on the file's last value
  read_failed,     // a read handed out nothing; status says why
  unnamed,         // the value last visited could not be named
  stopped,         // visit said to stop
};

// Every value of the file stream, whose DDR has been read, read and named
// one at a time and handed to visit (which returns false to stop), up to
// the file's last value: the walk ddfdump makes, which ddfcopy copies.
template <typename Visit>
WalkEnd walk_values(std::FILE* stream, std::int16_t& status, Visit visit) {
  std::string tag;
  std::string value;
  std::string label;
  std::string format;
  char leader_id = ' ';
  std::int32_t length = 0;
  for (;;) {
    if (kelvador::iso8211::ddf_read_subfield(stream, tag, leader_id, value, length, status) == 0) return WalkEnd::read_failed;
    const int named = kelvador::iso8211::ddf_check_subfield(stream, tag, label, format);
    if (!visit(WalkedValue{status, tag, leader_id, label, format, length, value})) return WalkEnd::stopped;
    if (named == 0) return WalkEnd::unnamed;
    if (status == kelvador::iso8211::DDF_FILE_END) return WalkEnd::last_value;
  }
}

// Opens path, reads its DDR and hands out every value up to the file's
// last, writing each step to out. 0 when the walk reached the last value
// and the file closed cleanly, 1 otherwise (a read the system failed, a
// data record too large to read and a name that is no regular file are
// also told on standard error): ddfdump's exit code.
int dump_file(const char* path, std::FILE* out);

}  // namespace dump_walk

#endif
