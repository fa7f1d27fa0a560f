#include "data_record.h"

#include <memory>

#include "field_description.h"
#include "file_table.h"
#include "stream_read.h"
#include "subfield_check.h"
#include "subfield_cut.h"

namespace ddf_internal {
namespace {

bool read_size(std::FILE* stream, std::int32_t& value, std::int32_t high) {
  return read_number(stream, 1, value) && value >= 1 && value <= high;
}

bool read_dr_leader(DdfFile& file) {
  std::FILE* stream = file.stream;
  DrLeader& leader = *file.dr_leader;
  std::int32_t record_length = 0;
  if (!read_number(stream, 5, record_length) || record_length < 0) return false;
  leader.record_length = record_length;
  if (!read_char(stream, leader.interchange_level)) return false;
  if (!read_char(stream, leader.leader_id)) return false;
  if (leader.leader_id != 'D' && leader.leader_id != 'R') return false;
  if (leader.leader_id == 'R') {
    file.leader_reuse = 1;
    file.reuse_position = static_cast<std::ptrdiff_t>(file.position_cursor);
  }
  if (!read_text(stream, leader.reserved_text, 5)) return false;
  if (!read_number(stream, 5, leader.field_area_base) || leader.field_area_base < 0) return false;
  if (!read_text(stream, leader.ext_charset, 3)) return false;
  if (!read_size(stream, leader.length_size, 9)) return false;
  if (!read_size(stream, leader.position_size, 9)) return false;
  if (!read_number(stream, 1, leader.reserved_digit)) return false;
  return read_size(stream, leader.tag_size, 7) && leader.tag_size == file.ddr_leader->tag_size;
}

// Entries cover field_area_base - 25 bytes, compared before each entry.
bool read_dr_directory(DdfFile& file) {
  const DrLeader& leader = *file.dr_leader;
  std::int64_t directory_bytes = std::int64_t{leader.field_area_base} - 25;
  std::int64_t consumed = 0;
  while (consumed < directory_bytes) {
    file.dr_fields.emplace_back();
    file.dr_field_cursor = static_cast<std::ptrdiff_t>(file.dr_fields.size()) - 1;
    FieldEntry& entry = file.dr_fields.back();
    if (!read_text(file.stream, entry.entry_tag, leader.tag_size)) return false;
    if (!read_number(file.stream, leader.length_size, entry.entry_length) || entry.entry_length < 0) return false;
    if (!read_number(file.stream, leader.position_size, entry.entry_position) || entry.entry_position < 0)
      return false;
    consumed += leader.length_size + leader.position_size + leader.tag_size;
  }
  return true;
}

bool read_leader_and_directory(DdfFile& file) {
  if (!read_dr_leader(file)) return false;
  if (!read_dr_directory(file)) return false;
  if (!check_entry_order(file)) return false;
  if (std::getc(file.stream) == EOF) return false;
  // A record without entries (possible at level 3) would give nothing to
  // deliver and, with a reused leader, never move on.
  if (file.dr_fields.size() <= 1) return false;
  DrLeader& leader = *file.dr_leader;
  if (leader.record_length == 0) {
    const FieldEntry& last = file.dr_fields.back();
    leader.record_length = std::int64_t{last.entry_length} + leader.field_area_base + last.entry_position;
  }
  return true;
}

bool parse_fields(DdfFile& file, const char* cursor, const char* end) {
  for (std::size_t i = 1; i < file.dr_fields.size(); ++i) {
    file.dr_field_cursor = static_cast<std::ptrdiff_t>(i);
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
  if (!begin_record(file.stream)) return false;
  if (!file.ddr_leader) return false;
  if (file.mode == 'r') {
    off_t position = ftello(file.stream);
    if (position < 0) return false;
    file.record_positions.push_back(PositionNode{position});
    file.position_cursor = file.record_positions.size() - 1;
  }
  if (!file.leader_reuse && !read_leader_and_directory(file)) return false;
  if (file.dr_fields.size() <= 1 || !file.dr_leader) return false;
  file.dr_field_cursor = 1;
  const DrLeader& leader = *file.dr_leader;
  std::int64_t area_size = leader.record_length - leader.field_area_base;
  if (!read_bytes(file.stream, file.field_area, area_size)) return false;
  const char* start = file.field_area.data();
  if (!parse_fields(file, start, start + file.field_area.size())) return false;
  file.subfield_phase = 1;
  file.dr_field_cursor = 0;
  return true;
}

bool begin_record(std::FILE* stream) {
  if (!ddf_select(stream)) return false;
  if (!release_record(stream)) return false;
  DdfFile& file = current_file();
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
  DdfFile& file = current_file();
  if (!file.dr_fields_exist) return true;
  file.dimension_cursor = no_node;
  release_values(file);
  free_group_cursors(file);
  if (file.leader_reuse) {
    for (FieldEntry& entry : file.dr_fields) {
      entry.data_dimension_count = 0;
      entry.data_dimensions.reset();
      entry.has_values = false;
      entry.first_value = entry.value_end = 0;
    }
    file.dr_field_cursor = 0;
    return true;
  }
  file.dr_leader.reset();
  file.dr_fields.clear();
  file.dr_fields_exist = false;
  file.dr_field_cursor = no_node;
  return true;
}

bool check_entry_order(const DdfFile& file) {
  if (file.ddr_leader->interchange_level == 3) return true;
  if (file.dr_fields.size() <= 1) return false;
  const std::string& first = file.dr_fields[1].entry_tag;
  if (!is_number(first) || scanned_value(first) != 1) return false;
  std::size_t mark = 0;
  for (std::size_t i = 2; i < file.dr_fields.size(); ++i) {
    while (file.field_list[mark]->field_tag != file.dr_fields[i].entry_tag) {
      if (++mark >= file.field_list.size()) return false;
    }
  }
  return true;
}

}  // namespace ddf_internal
