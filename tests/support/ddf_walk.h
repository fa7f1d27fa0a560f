// ddf_walk.h: walks an ISO 8211 file through the public reading calls and
// describes every step as text, so tests can state expectations plainly.
#ifndef KELVADOR_TESTS_SUPPORT_DDF_WALK_H
#define KELVADOR_TESTS_SUPPORT_DDF_WALK_H

#include <string>
#include <vector>

#include "support/ddf_writer.h"

namespace ddf_walk {

// One value as handed out: status, tag, leader identifier, label, format,
// length and the value (hex when the format holds a B, else text with
// bytes outside 0x20..0x7e as \xHH).
struct Value {
  int status = 0;
  std::string tag;
  char leader_id = 0;
  std::string label;
  std::string format;
  int length = 0;
  std::string value;
  bool operator==(const Value&) const = default;
};

struct Walk {
  int open = 0;
  int ddr = 0;
  int ddr_status = 0;
  std::vector<Value> values;
  int end_status = -1;  // status of the failed read that ended the walk, -1 if none
  int close = 0;
};

// Opens path, reads its DDR and all values until status 4 or a failure.
Walk walk(const std::string& path);

// Writes bytes to a file in dir and walks it.
Walk walk_bytes(const std::string& dir, const std::string& bytes);

// The values only, as "status tag label format value" lines.
std::vector<std::string> lines(const Walk& walk);

// The values of the fields with this tag, in order, as "label|format|value".
std::vector<std::string> field_values(const Walk& walk, const std::string& tag);

// The statuses of all values, in order.
std::vector<int> statuses(const Walk& walk);

// Field description helper: {tag, description(controls, name, labels, formats)}.
ddf_writer::Field describe(const std::string& tag, const std::string& controls, const std::string& labels,
                           const std::string& formats, const std::string& name = "NAME");

// A level-2 DDR: the file control field 0000, the record identifier 0001
// (elementary, unformatted) and the given descriptions.
std::string ddr_with(const std::vector<ddf_writer::Field>& descriptions, const ddf_writer::DdrOptions& options = {});

// A data record: field 0001 holding "1" and the given fields.
std::string record_with(const std::vector<ddf_writer::Field>& fields, const ddf_writer::RecordOptions& options = {});

// Entries of nine-digit lengths and positions, room for any length.
inline constexpr ddf_writer::Layout wide_layout{9, 9, 4};

// Makes a record of wide_layout (leader and directory included) announce a
// field area of area bytes: its leader gives no length, so the reader takes
// it from the last entry, whose length is set to reach area. The bytes that
// follow stay as they are (the file may hold far fewer).
void announce_field_area(std::string& record, long long area);

}  // namespace ddf_walk

#endif
