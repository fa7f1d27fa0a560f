/*
 * Reads one data record at a time into the DdfFile and cuts its fields before a value is handed
 * out. read_record releases the previous record, reads leader and directory, loads the whole field
 * area and parses it field by field. Once a leader with identifier R has been read, leader and
 * entries stay in the DdfFile and later records go straight to the field area. Index 0 of
 * dr_fields is a sentinel, so real fields start at 1.
 */
#include "data_record.h"

#include <cerrno>
#include <memory>

#include "base/decimal_integer.h"
#include "directory.h"
#include "field_description.h"
#include "file_table.h"
#include "iso8211/ddf.h"
#include "stream_read.h"
#include "subfield_check.h"
#include "subfield_cut.h"

namespace kelvador::iso8211 {

namespace detail {
namespace {

// Fails on an identifier other than D or R, and on a tag size other than the DDR's, since entry
// tags are looked up among the DDR's tags.
bool read_dr_leader(DdfFile& file) {
  std::FILE* stream = file.stream;
  DrLeader& leader = *file.dr_leader;
  std::int32_t record_length = 0;
  if (!read_record_length(stream, record_length)) return false;
  leader.record_length = record_length;
  if (!read_char(stream, leader.interchange_level)) return false;
  if (!read_char(stream, leader.leader_id)) return false;
  if (leader.leader_id != 'D' && leader.leader_id != 'R') return false;
  // Every later record is a bare field area of this record's shape.
  if (leader.leader_id == 'R') file.leader_reuse = 1;
  if (!read_text(stream, leader.reserved_text, 5)) return false;
  return read_leader_tail(stream, leader.tail) && leader.tail.tag_size == file.ddr_leader->tail.tag_size;
}

// The callback appends one entry per call and gives read_directory the places to fill in, so
// entries follow the sentinel in file order.
bool read_dr_directory(DdfFile& file) {
  return read_directory(file.stream, file.dr_leader->tail, [&file] {
    file.dr_fields.emplace_back();
    file.dr_field_cursor = static_cast<std::ptrdiff_t>(file.dr_fields.size()) - 1;
    FieldEntry& entry = file.dr_fields.back();
    return EntryPlaces{entry.entry_tag, entry.entry_length, entry.entry_position};
  });
}

bool read_leader_and_directory(DdfFile& file) {
  if (!read_dr_leader(file)) return false;
  if (!read_dr_directory(file)) return false;
  if (!check_entry_order(file)) return false;
  // The directory's field terminator, not checked.
  if (std::getc(file.stream) == EOF) return false;
  // A record without entries (possible at level 3) would give nothing to
  // deliver and, with a reused leader, never move on.
  if (file.dr_fields.size() <= 1) return false;
  DrLeader& leader = *file.dr_leader;
  // A record length of 0 is worked out from the last entry, taken to end the area: base 50,
  // position 20 and length 15 give 85, hence an area of 35 bytes. The sum is 64-bit so that it
  // cannot overflow.
  if (leader.record_length == 0) {
    const FieldEntry& last = file.dr_fields.back();
    leader.record_length = std::int64_t{last.entry_length} + leader.tail.field_area_base + last.entry_position;
  }
  return true;
}

bool parse_fields(DdfFile& file, const char* cursor, const char* end) {
  for (std::size_t i = 1; i < file.dr_fields.size(); ++i) {
    file.dr_field_cursor = static_cast<std::ptrdiff_t>(i);
    // Bits left over from one field must not run into the next.
    file.pending_bit_count = 0;
    if (!find_field(file, file.dr_fields[i].entry_tag)) return false;
    file.dr_fields[i].description = file.field_cursor;
    if (!parse_field(file, cursor, end)) return false;
  }
  return true;
}

void release_values(DdfFile& file) {
  file.value_bytes.clear();
  file.value_nodes.clear();
}

}  // namespace

bool read_record(DdfFile& file) {
  file.record_too_large = false;
  if (!begin_record(file)) return false;
  if (!file.ddr_leader) return false;
  // A stream that cannot tell where it is (a pipe) is not read as records.
  if (ftello(file.stream) < 0) {
    // ESPIPE only says that the stream cannot seek; another error counts as a system failure.
    if (errno != ESPIPE) file.seek_failed = true;
    return false;
  }
  if (!file.leader_reuse && !read_leader_and_directory(file)) return false;
  if (file.dr_fields.size() <= 1 || !file.dr_leader) return false;
  file.dr_field_cursor = 1;
  const DrLeader& leader = *file.dr_leader;
  const std::int64_t area_size = leader.record_length - leader.tail.field_area_base;
  if (area_size > ddf_largest_field_area) {
    file.record_too_large = true;
    return false;
  }
  if (!read_bytes(file.stream, file.field_area, area_size)) return false;
  const char* start = file.field_area.data();
  if (!parse_fields(file, start, start + file.field_area.size())) return false;
  // Parsing left the cursor on the last field; delivery starts over from the sentinel.
  file.subfield_phase = SubfieldPhase::field_entered;
  file.dr_field_cursor = 0;
  return true;
}

bool begin_record(std::FILE* stream) { return ddf_select(stream) && begin_record(current_file()); }

bool begin_record(DdfFile& file) {
  release_record(file);
  if (file.leader_reuse) {
    file.dr_field_cursor = 0;
    return true;
  }
  file.dr_leader = std::make_unique<DrLeader>();
  file.dr_fields.assign(1, FieldEntry{});
  file.dr_fields_exist = true;
  file.dr_field_cursor = 0;
  return true;
}

bool release_record(std::FILE* stream) {
  if (!ddf_select(stream)) return false;
  release_record(current_file());
  return true;
}

// Does nothing when no record is held. With a reused leader, the tags, lengths and positions stay
// for the next record and only what the cut stored is reset.
void release_record(DdfFile& file) {
  if (!file.dr_fields_exist) return;
  file.dimension_cursor = no_node;
  release_values(file);
  free_group_cursors(file);
  if (file.leader_reuse) {
    for (FieldEntry& entry : file.dr_fields) {
      entry.data_dimension_count = 0;
      entry.data_dimensions.reset();
      entry.first_value = entry.value_end = 0;
      entry.is_run = false;
    }
    file.dr_field_cursor = 0;
    return;
  }
  file.dr_leader.reset();
  file.dr_fields.clear();
  file.dr_fields_exist = false;
  file.dr_field_cursor = no_node;
}

bool check_entry_order(const DdfFile& file) {
  if (file.ddr_leader->interchange_level == 3) return true;
  if (file.dr_fields.size() <= 1) return false;
  const std::string& first = file.dr_fields[1].entry_tag;
  if (!base::starts_with_integer(first) || base::scanned_int32(first) != 1) return false;
  // mark only moves forward and stays put on a match, so repeated tags pass: with descriptions
  // 0001, A, B the entries 0001, A, A, B are accepted and 0001, B, A refused.
  std::size_t mark = 0;
  for (std::size_t i = 2; i < file.dr_fields.size(); ++i) {
    while (file.field_list[mark]->field_tag != file.dr_fields[i].entry_tag) {
      if (++mark >= file.field_list.size()) return false;
    }
  }
  return true;
}

}  // namespace detail

bool ddf_record_too_large(std::FILE* stream) {
  return detail::ddf_select(stream) && detail::current_file().record_too_large;
}

}  // namespace kelvador::iso8211
