/*
 * Runs a file through the library's open, DDR, subfield and close calls, and keeps the return
 * codes, statuses and values in a Walk instead of stopping the test at a failure. The text helpers
 * turn a finished Walk into plain strings or numbers to compare. The building helpers go the other
 * way: they wrap ddf_writer to make DDRs and records, whose bytes walk_bytes saves to a file and
 * walks.
 */
#include "support/ddf_walk.h"

#include <cstdio>

#include "ddfdump/dump_text.h"
#include "iso8211/ddf.h"
#include "support/file_bytes.h"

namespace ddf_walk {

using namespace kelvador::iso8211;

namespace {

std::string shown(const std::string& text, bool hex, int length) {
  std::string out;
  if (hex) {
    dump_text::put_hex(out, text, length);
  } else {
    dump_text::put_text(out, text);
  }
  return out;
}

}  // namespace

Walk walk(const std::string& path) {
  Walk result;
  std::int32_t level = 0;
  std::string ext;
  std::string charset;
  std::FILE* stream = nullptr;
  result.open = ddf_open(path, 'R', level, ext, charset, stream);
  if (result.open == 0) {
    // A failed open can still leave a stream set. It is closed here, and without one result.close
    // keeps its 0.
    if (stream != nullptr) result.close = ddf_close(stream);
    return result;
  }
  std::string ddr;
  std::int16_t status = 0;
  result.ddr = ddf_read_ddr(stream, ddr, status);
  result.ddr_status = status;
  if (result.ddr != 0) {
    std::string tag;
    std::string value;
    char leader = 0;
    std::int32_t length = 0;
    // Bounded so that a reader that never ends fails the test instead of hanging it.
    for (int guard = 0; guard < 10000000; ++guard) {
      // A failed read adds no value; its status goes to end_status, which stays -1 when the loop
      // ends in another way.
      if (ddf_read_subfield(stream, tag, leader, value, length, status) == 0) {
        result.end_status = status;
        break;
      }
      Value v;
      v.status = status;
      v.tag = tag;
      v.leader_id = leader;
      v.length = length;
      // The check fills in the format, which must be known before the value is shown, since a B in
      // it selects hex. The value is kept even when the check returns 0, so the last entry shows
      // where the walk stopped.
      int checked = ddf_check_subfield(stream, tag, v.label, v.format);
      v.value = shown(value, v.format.find('B') != std::string::npos, length);
      result.values.push_back(v);
      if (checked == 0 || status == 4) break;
    }
  }
  result.close = ddf_close(stream);
  return result;
}

Walk walk_bytes(const std::string& dir, const std::string& bytes) {
  // Numbers the files across calls (walk0.DDF, walk1.DDF), so a later call in the same process
  // does not overwrite an earlier file in dir.
  static int counter = 0;
  std::string path = dir + "/walk" + std::to_string(counter++) + ".DDF";
  test_support::write_file(path, bytes);
  return walk(path);
}

std::vector<std::string> lines(const Walk& walk) {
  std::vector<std::string> out;
  for (const Value& v : walk.values)
    out.push_back(std::to_string(v.status) + " " + v.tag + " " + v.label + " " + v.format + " " + v.value);
  return out;
}

std::vector<std::string> field_values(const Walk& walk, const std::string& tag) {
  std::vector<std::string> out;
  for (const Value& v : walk.values)
    if (v.tag == tag) out.push_back(v.label + "|" + v.format + "|" + v.value);
  return out;
}

std::vector<int> statuses(const Walk& walk) {
  std::vector<int> out;
  for (const Value& v : walk.values) out.push_back(v.status);
  return out;
}

ddf_writer::Field describe(const std::string& tag, const std::string& controls, const std::string& labels,
                           const std::string& formats, const std::string& name) {
  return {tag, ddf_writer::description(controls, name, labels, formats)};
}

std::string ddr_with(const std::vector<ddf_writer::Field>& descriptions, const ddf_writer::DdrOptions& options) {
  std::vector<ddf_writer::Field> fields;
  fields.push_back({"0000", std::string("0000;&TEST") + ddf_writer::field_terminator});
  fields.push_back({"0001", ddf_writer::description("0100;&", "RECORD ID", "", "")});
  fields.insert(fields.end(), descriptions.begin(), descriptions.end());
  return ddf_writer::ddr(fields, options);
}

std::string record_with(const std::vector<ddf_writer::Field>& fields, const ddf_writer::RecordOptions& options) {
  std::vector<ddf_writer::Field> all;
  all.push_back({"0001", std::string("1") + ddf_writer::field_terminator});
  all.insert(all.end(), fields.begin(), fields.end());
  return ddf_writer::data_record(all, options);
}

void announce_field_area(std::string& record, long long area) {
  const long long base = std::stoll(record.substr(12, 5));
  // Each entry is 22 bytes (tag 4, length 9, position 9) and one terminator closes the directory.
  // With two entries base is 24 + 44 + 1 = 69, so the last entry starts at 46.
  const std::size_t last_entry = static_cast<std::size_t>(base) - 1 - 22;
  const long long position = std::stoll(record.substr(last_entry + 13, 9));
  // The length must reach from the field's position to the end of the area: area 1000000 and
  // position 2 give 000999998. The difference must not be negative or need more than nine digits.
  std::string length = std::to_string(area - position);
  length.insert(0, 9 - length.size(), '0');
  ddf_writer::patch(record, 0, "00000");
  ddf_writer::patch(record, last_entry + 4, length);
}

}  // namespace ddf_walk
