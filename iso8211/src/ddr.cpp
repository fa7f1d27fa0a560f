#include "ddr.h"

#include <new>

#include "iso8211/ddf.h"
#include "field_description.h"
#include "file_table.h"
#include "stream_read.h"

namespace ddf_internal {
namespace {

bool in_range(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

bool read_ddr_leader(std::FILE* stream, DdrLeader& leader) {
  if (!read_number(stream, 5, leader.record_length) || leader.record_length < 0) return false;
  if (!read_number(stream, 1, leader.interchange_level) || !in_range(leader.interchange_level, 1, 3)) return false;
  if (!read_char(stream, leader.leader_id) || leader.leader_id != 'L') return false;
  if (!read_char(stream, leader.inline_code_ext)) return false;
  if (!read_char(stream, leader.version)) return false;
  if (!read_char(stream, leader.app_indicator)) return false;
  if (!read_number(stream, 2, leader.field_control_length)) return false;
  if (leader.field_control_length != (leader.interchange_level == 1 ? 0 : 6)) return false;
  if (!read_number(stream, 5, leader.field_area_base) || leader.field_area_base < 0) return false;
  if (!read_text(stream, leader.ext_charset, 3)) return false;
  if (!read_number(stream, 1, leader.length_size) || !in_range(leader.length_size, 1, 9)) return false;
  if (!read_number(stream, 1, leader.position_size) || !in_range(leader.position_size, 1, 9)) return false;
  if (!read_number(stream, 1, leader.reserved_digit)) return false;
  return read_number(stream, 1, leader.tag_size) && in_range(leader.tag_size, 1, 7);
}

bool has_earlier_tag(const DdfFile& file, const FieldDescription& description) {
  for (std::size_t i = 1; i + 1 < file.field_list.size(); ++i)
    if (file.field_list[i]->field_tag == description.field_tag) return true;
  return false;
}

// Directory entries cover field_area_base - 25 bytes; a length that is not
// a multiple of the entry size reads one entry more than fits.
bool read_ddr_directory(DdfFile& file) {
  const DdrLeader& leader = *file.ddr_leader;
  std::int64_t directory_bytes = std::int64_t{leader.field_area_base} - 25;
  std::int64_t consumed = 0;
  while (consumed < directory_bytes) {
    file.field_list.push_back(std::make_unique<FieldDescription>());
    FieldDescription& description = *file.field_list.back();
    description.field_length = 0;
    description.field_position = 0;
    file.field_cursor = &description;
    if (!read_text(file.stream, description.field_tag, leader.tag_size)) return false;
    description.first_of_tag = !has_earlier_tag(file, description);
    if (!read_number(file.stream, leader.length_size, description.field_length) || description.field_length < 0)
      return false;
    if (!read_number(file.stream, leader.position_size, description.field_position) ||
        description.field_position < 0)
      return false;
    consumed += leader.tag_size + leader.length_size + leader.position_size;
  }
  // The directory's field terminator is read past, whatever it is; a file
  // that ends here fails on the field area, if it has one.
  std::getc(file.stream);
  return true;
}

std::int32_t tag_value(const std::string& tag) { return is_number(tag) ? scanned_value(tag) : -1; }

// Consumes one field of the field area and hands it to its parser.
bool read_field_description(DdfFile& file, FieldDescription& description) {
  const DdrLeader& leader = *file.ddr_leader;
  std::FILE* stream = file.stream;
  std::int32_t value = tag_value(description.field_tag);
  std::int32_t controls = leader.field_control_length;
  if (description.field_length < controls) return false;
  if (value == 2) {
    std::string text;
    if (!read_text(stream, text, description.field_length)) return false;
    store_user_text(file, std::move(text));
    return true;
  }
  if (leader.interchange_level == 1 && value != 0) {
    std::string text;
    if (!read_text(stream, text, description.field_length)) return false;
    description.field_name = std::move(text);
    return true;
  }
  if (!read_text(stream, description.field_controls, controls)) return false;
  std::string rest;
  if (!read_bytes(stream, rest, std::int64_t{description.field_length} - controls)) return false;
  if (value == 0) return parse_file_control(file, c_text(rest));
  bool elementary = !description.field_controls.empty() && description.field_controls[0] == '0';
  return parse_data_description(file, description, c_text(rest), elementary);
}

}  // namespace

bool prepare_ddr(std::FILE* stream) {
  std::rewind(stream);
  if (!ddf_select(stream)) return false;
  DdfFile& file = current_file();
  file.file_control.reset();
  file.ddr_leader.reset();
  file.format_cursor = nullptr;
  file.format_restart = nullptr;
  file.label_cursor = nullptr;
  file.field_list.clear();
  file.field_list.push_back(std::make_unique<FieldDescription>());
  file.field_list.front()->first_of_tag = false;
  file.field_cursor = file.field_list.front().get();
  file.leader_reuse = 0;
  return true;
}

bool parse_ddr(DdfFile& file) {
  if (!prepare_ddr(file.stream)) return false;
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
  bool other_seen = false;
  int highest_reserved = -1;
  bool identifier_seen = false;
  for (std::size_t i = 1; i < file.field_list.size(); ++i) {
    const std::string& tag = file.field_list[i]->field_tag;
    auto value = static_cast<std::int16_t>(scanned_value(tag));
    if (is_number(tag) && value >= 0 && value <= 9) {
      if (other_seen || highest_reserved >= value) return false;
      highest_reserved = value;
      if (value == 1) identifier_seen = true;
    } else {
      other_seen = true;
    }
    for (std::size_t j = i + 1; j < file.field_list.size(); ++j)
      if (file.field_list[j]->field_tag == tag) return false;
  }
  return identifier_seen;
}

}  // namespace ddf_internal

using namespace ddf_internal;

int ddf_read_ddr(std::FILE* stream, std::string& buffer, std::int16_t& status) {
  status = DDF_FAILED;
  if (!ddf_select(stream)) return 0;
  DdfFile& file = current_file();
  file.ddr_requested = true;
  try {
    if (file.field_list.size() <= 1) {
      if (!parse_ddr(file)) {
        if (std::feof(stream)) status = DDF_FILE_END;
        return 0;
      }
    }
    if (!file.ddr_leader) return 0;
    // A record length of 0 is worked out from the last directory entry.
    std::int64_t length = file.ddr_leader->record_length;
    if (length == 0) {
      const FieldDescription& last = *file.field_list.back();
      length = std::int64_t{file.ddr_leader->field_area_base} + last.field_length + last.field_position;
    }
    std::rewind(stream);
    // A length the file cannot hold (negative ones included) reads what is
    // there and fails at the end of the file.
    if (!read_bytes(stream, buffer, length < 0 ? INT64_MAX : length)) {
      if (std::feof(stream)) status = DDF_FILE_END;
      return 0;
    }
    if (!probe_end(stream, status)) return 0;
    if (status != DDF_FILE_END) status = DDF_RECORD_END;
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}
