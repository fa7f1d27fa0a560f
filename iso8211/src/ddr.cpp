#include "ddr.h"

#include <new>

#include "base/decimal_integer.h"
#include "directory.h"
#include "field_description.h"
#include "file_table.h"
#include "iso8211/ddf.h"
#include "stream_read.h"
#include "write_state.h"

namespace kelvador::iso8211 {

namespace detail {
namespace {

bool in_range(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

bool read_ddr_leader(std::FILE* stream, DdrLeader& leader) {
  if (!read_record_length(stream, leader.record_length)) return false;
  if (!read_number(stream, 1, leader.interchange_level) || !in_range(leader.interchange_level, 1, 3)) return false;
  if (!read_char(stream, leader.leader_id) || leader.leader_id != 'L') return false;
  if (!read_char(stream, leader.inline_code_ext)) return false;
  if (!read_char(stream, leader.version)) return false;
  if (!read_char(stream, leader.app_indicator)) return false;
  if (!read_number(stream, 2, leader.field_control_length)) return false;
  if (leader.field_control_length != (leader.interchange_level == 1 ? 0 : 6)) return false;
  return read_leader_tail(stream, leader.tail);
}

// Marks the first description of every tag, the one a lookup finds, and
// indexes it by its tag.
void mark_first_of_tags(DdfFile& file) {
  file.tag_index.clear();
  for (std::size_t i = 1; i < file.field_list.size(); ++i) {
    FieldDescription& description = *file.field_list[i];
    description.first_of_tag = file.tag_index.emplace(description.field_tag, &description).second;
  }
}

// One description per directory entry, in directory order.
bool read_ddr_directory(DdfFile& file) {
  const bool read = read_directory(file.stream, file.ddr_leader->tail, [&file] {
    file.field_list.push_back(std::make_unique<FieldDescription>());
    FieldDescription& description = *file.field_list.back();
    description.field_length = 0;
    description.field_position = 0;
    file.field_cursor = &description;
    return EntryPlaces{description.field_tag, description.field_length, description.field_position};
  });
  mark_first_of_tags(file);
  if (!read) return false;
  // The directory's field terminator is read past, whatever it is; a file
  // that ends here fails on the field area, if it has one.
  std::getc(file.stream);
  return true;
}

// A field read whole as text, as level-1 data fields and the user
// application field are; it is not parsed.
bool read_whole_field(std::FILE* stream, FieldDescription& description, std::string& text) {
  if (!read_raw(stream, description.spelled, description.field_length)) return false;
  text = text_of(description.spelled);
  return true;
}

// Consumes one field of the field area and hands it to its parser.
bool read_field_description(DdfFile& file, FieldDescription& description) {
  const DdrLeader& leader = *file.ddr_leader;
  std::FILE* stream = file.stream;
  const std::int32_t value = tag_value(description.field_tag);
  const std::int32_t controls = leader.field_control_length;
  if (description.field_length < controls) return false;
  if (is_read_whole(leader, description.field_tag)) {
    std::string text;
    if (!read_whole_field(stream, description, text)) return false;
    // The user application field's text is kept by nobody.
    if (value != 2) description.field_name = std::move(text);
    return true;
  }
  if (!read_raw(stream, description.spelled, controls)) return false;
  description.field_controls = text_of(description.spelled);
  std::string rest;
  if (!read_bytes(stream, rest, std::int64_t{description.field_length} - controls)) return false;
  description.spelled += rest;
  // The file control field's title and tag pairs say nothing the reading needs.
  if (value == 0) return true;
  const bool elementary = !description.field_controls.empty() && description.field_controls[0] == '0';
  return parse_data_description(file, description, c_text(rest), elementary);
}

// Reserved tags (the numbers 0 to 9, as 16-bit values) come first, rising,
// each once; the record identifier field 1 must be among them.
bool reserved_tags_in_order(const DdfFile& file) {
  bool other_seen = false;
  int highest_reserved = -1;
  bool identifier_seen = false;
  for (std::size_t i = 1; i < file.field_list.size(); ++i) {
    const std::string& tag = file.field_list[i]->field_tag;
    const auto value = static_cast<std::int16_t>(base::scanned_int32(tag));
    if (!base::starts_with_integer(tag) || value < 0 || value > 9) {
      other_seen = true;
      continue;
    }
    if (other_seen || highest_reserved >= value) return false;
    highest_reserved = value;
    if (value == 1) identifier_seen = true;
  }
  return identifier_seen;
}

}  // namespace

std::int32_t tag_value(std::string_view tag) { return base::starts_with_integer(tag) ? base::scanned_int32(tag) : -1; }

bool is_read_whole(const DdrLeader& leader, std::string_view tag) {
  const std::int32_t value = tag_value(tag);
  return value == 2 || (leader.interchange_level == 1 && value != 0);
}

bool prepare_ddr(std::FILE* stream) { return ddf_select(stream) && prepare_ddr(current_file()); }

bool prepare_ddr(DdfFile& file) {
  if (!seek_to_start(file)) return false;
  // A file opened for writing keeps the leader its open made.
  if (file.mode == 'r') file.ddr_leader.reset();
  file.group_cursors = nullptr;
  file.group_cursors_exist = false;
  file.format_cursor = nullptr;
  file.format_restart = nullptr;
  file.field_list.clear();
  file.tag_index.clear();
  file.field_list.push_back(std::make_unique<FieldDescription>());
  file.field_list.front()->first_of_tag = false;
  file.field_cursor = file.field_list.front().get();
  file.leader_reuse = 0;
  return true;
}

bool parse_ddr(DdfFile& file) {
  if (!prepare_ddr(file)) return false;
  auto leader = std::make_unique<DdrLeader>();
  if (!read_ddr_leader(file.stream, *leader)) return false;
  file.ddr_leader = std::move(leader);
  if (!read_ddr_directory(file)) return false;
  for (std::size_t i = 1; i < file.field_list.size(); ++i) {
    file.field_cursor = file.field_list[i].get();
    if (!read_field_description(file, *file.field_list[i])) return false;
  }
  file.field_cursor = file.field_list.front().get();
  return check_reserved_tags(file);
}

bool check_reserved_tags(const DdfFile& file) {
  if (file.ddr_leader->interchange_level == 3) return true;
  // Every tag's first description is the first of its tag; any other is a repeat.
  for (std::size_t i = 1; i < file.field_list.size(); ++i)
    if (!file.field_list[i]->first_of_tag) return false;
  return reserved_tags_in_order(file);
}

}  // namespace detail

using namespace detail;

namespace {

// The length of the DDR: its record length or, when that is 0, what the
// last directory entry reaches.
std::int64_t ddr_length(const DdfFile& file) {
  const std::int64_t length = file.ddr_leader->record_length;
  if (length != 0) return length;
  const FieldDescription& last = *file.field_list.back();
  return std::int64_t{file.ddr_leader->tail.field_area_base} + last.field_length + last.field_position;
}

}  // namespace

int ddf_read_ddr(std::FILE* stream, std::string& buffer, std::int16_t& status) {
  status = DDF_FAILED;
  if (!ddf_select(stream)) return 0;
  DdfFile& file = current_file();
  file.ddr_requested = true;
  if (file.mode == 'w' && !resume_reading(file)) return 0;
  try {
    if (file.field_list.size() <= 1 && !parse_ddr(file)) {
      if (std::feof(stream)) status = DDF_FILE_END;
      return 0;
    }
    if (!file.ddr_leader) return 0;
    if (!seek_to_start(file)) return 0;
    // A length the file cannot hold (negative ones included) reads what is
    // there and fails at the end of the file.
    const std::int64_t length = ddr_length(file);
    if (!read_bytes(stream, buffer, length < 0 ? INT64_MAX : length)) {
      if (std::feof(stream)) status = DDF_FILE_END;
      return 0;
    }
    if (!probe_end(stream, status)) return 0;
    if (status != DDF_FILE_END) status = DDF_RECORD_END;
    return 1;
  } catch (const std::bad_alloc&) {
    file.memory_refused = true;
    return 0;
  }
}

}  // namespace kelvador::iso8211
