#include "iso8211/ddf.h"

#include <charconv>
#include <new>

#include "data_record.h"
#include "field_description.h"
#include "file_table.h"
#include "format_iteration.h"
#include "small_copy.h"
#include "subfield_check.h"

using namespace ddf_internal;

namespace {

bool holds_entry(const DdfFile& file) {
  return file.dr_fields_exist && file.dr_field_cursor > 0 &&
         file.dr_field_cursor < static_cast<std::ptrdiff_t>(file.dr_fields.size());
}

FieldEntry& entry_in_hand(DdfFile& file) { return file.dr_fields[static_cast<std::size_t>(file.dr_field_cursor)]; }

bool is_first_entry(const DdfFile& file) { return file.dr_field_cursor == 1; }

bool is_last_entry(const DdfFile& file) {
  return file.dr_field_cursor + 1 == static_cast<std::ptrdiff_t>(file.dr_fields.size());
}

void set_decimal(std::string& value, std::int32_t number) {
  char text[16];
  auto result = std::to_chars(text, text + sizeof text, number);
  value.assign(text, result.ptr);
}

// Moves to the next field, reading the next record when the one in hand is
// used up.
bool enter_next_field(DdfFile& file, std::int16_t& status) {
  file.subfield_phase = 1;
  free_group_cursors(file);
  if (!holds_entry(file) || is_last_entry(file)) {
    if (!read_record(file)) {
      // Delivery starts over with the next record rather than from a half-read one.
      file.subfield_phase = 0;
      file.dr_field_cursor = no_node;
      status = std::feof(file.stream) ? DDF_FILE_END : DDF_FAILED;
      return false;
    }
    status = DDF_RECORD_START;
    file.dr_field_cursor = 1;
  } else {
    ++file.dr_field_cursor;
  }
  FieldEntry& entry = entry_in_hand(file);
  if (!find_field(file, entry.entry_tag)) return false;
  file.row_cursor = entry.value_end > entry.first_value ? static_cast<std::ptrdiff_t>(entry.first_value) : no_node;
  file.value_cursor = sentinel_node;
  return true;
}

// Starts handing out the field's values: label cursors and format walk.
bool start_values(DdfFile& file) {
  file.subfield_phase = 3;
  if (file.field_cursor->labels != nullptr && !build_group_cursors(file)) return false;
  reset_format(file, file.field_cursor->formats);
  return true;
}

// A value whose format does not match the way it was cut (a caller that
// named another tag) is handed out by the format in force, within its bytes.
void copy_by_format(const std::string& stored, char type, std::int32_t width, std::string& value) {
  if (type != 'B') {
    value.assign(stored.c_str());
    return;
  }
  std::size_t count = stored.size();
  if (width != 0) {
    count = static_cast<std::size_t>((std::int64_t{width} + 7) / 8);
  } else if (!stored.empty() && stored[0] >= '0' && stored[0] <= '9') {
    std::size_t digits = static_cast<std::size_t>(stored[0] - '0');
    std::int64_t bits = 0;
    for (std::size_t i = 1; i <= digits && i < stored.size(); ++i) bits = bits * 10 + (stored[i] - '0');
    count = 1 + digits + static_cast<std::size_t>((bits + 7) / 8);
  }
  value.assign(stored, 0, count);
}

// Hands out the next value; the caller empties value when this fails.
int hand_out_next(DdfFile& file, std::FILE* stream, std::string& tag, char& leader_id, std::string& value,
                  std::int32_t& length, std::int16_t& status) {
  {
    bool in_field = file.subfield_phase >= 1 && file.subfield_phase <= 3 && holds_entry(file);
    if (!in_field && !enter_next_field(file, status)) return 0;
    FieldEntry& entry = entry_in_hand(file);
    copy_short(tag, entry.entry_tag);
    leader_id = file.dr_leader->leader_id;

    bool first_value = false;
    if (entry.data_dimension_count > 0 && file.subfield_phase != 3) {
      if (file.subfield_phase == 1) {
        set_decimal(value, entry.data_dimension_count);
        file.subfield_phase = 2;
        if (status != DDF_RECORD_START) status = is_first_entry(file) ? DDF_RECORD_START : DDF_FIELD_START;
        file.dimension_cursor = sentinel_node;
        return 1;
      }
      ++file.dimension_cursor;
      if (file.dimension_cursor < static_cast<std::ptrdiff_t>(entry.data_dimensions->size())) {
        set_decimal(value, (*entry.data_dimensions)[static_cast<std::size_t>(file.dimension_cursor)].extent);
        return 1;
      }
      if (!start_values(file)) return 0;
      first_value = true;
    } else if (file.subfield_phase != 3) {
      if (!start_values(file)) return 0;
      if (status != DDF_RECORD_START) status = DDF_FIELD_START;
      first_value = true;
    }

    // The next value: the field's first, or the one after the last handed out.
    const FieldDescription& description = *file.field_cursor;
    std::ptrdiff_t next = no_node;
    if (file.value_cursor == sentinel_node) {
      first_value = true;
      next = static_cast<std::ptrdiff_t>(entry.first_value);
      reset_format(file, description.formats);
      if (entry.data_dimension_count <= 0) status = is_first_entry(file) ? DDF_RECORD_START : DDF_FIELD_START;
    } else if (file.value_cursor >= 0) {
      next = file.value_cursor + 1;
    }
    const bool has_value = next >= 0 && next < static_cast<std::ptrdiff_t>(entry.value_end);
    if (first_value) file.value_cursor = file.row_cursor = has_value ? next : no_node;

    if (!first_value && description.labels != nullptr && file.group_cursors_exist) advance_group_cursors(file);
    char type = ' ';
    std::int32_t width = 0;
    char delimiter = 0;
    // Values remember the format node that cut them, so the walk of the cut
    // is not run a second time when they are cut by this same description.
    const bool cut_here = has_value && &description == entry.description;
    if (description.formats != nullptr) {
      const FormatNode* format = cut_here ? file.value_nodes[static_cast<std::size_t>(next)].format : nullptr;
      if (format != nullptr) {
        file.format_cursor = format;
        type = format->type;
        width = format->width;
      } else if (!next_format(file, type, width, delimiter)) {
        return 0;
      }
    }
    if (!has_value) {
      status = DDF_FAILED;
      return 0;
    }
    const ValueNode& node = file.value_nodes[static_cast<std::size_t>(next)];
    if (!first_value) {
      if (node.row_start) file.row_cursor = next;
      file.value_cursor = next;
    }
    if (cut_here) {
      copy_short(value, value_data(file, node), node.length);
    } else {
      copy_by_format(std::string(value_data(file, node), node.length), type, width, value);
    }
    length = static_cast<std::int32_t>(value.size());

    if (next + 1 < static_cast<std::ptrdiff_t>(entry.value_end)) return 1;
    if (is_last_entry(file)) {
      if (!probe_end(stream, status)) return 0;
      if (status != DDF_FILE_END) status = DDF_RECORD_END;
    } else if (status != DDF_RECORD_START) {
      status = DDF_FIELD_END;
    }
    file.subfield_phase = 4;
    return 1;
  }
}

}  // namespace

int ddf_read_subfield(std::FILE* stream, std::string& tag, char& leader_id, std::string& value, std::int32_t& length,
                      std::int16_t& status) {
  if (!ddf_select(stream)) return 0;
  DdfFile& file = current_file();
  if (!file.ddr_requested || !file.ddr_leader) {
    status = DDF_FAILED;
    return 0;
  }
  file.subfield_requested = true;
  length = 0;
  status = DDF_IN_FIELD;
  int result = 0;
  try {
    result = hand_out_next(file, stream, tag, leader_id, value, length, status);
  } catch (const std::bad_alloc&) {
    result = 0;
  }
  // A call that hands out nothing leaves the value empty.
  if (result == 0) value.clear();
  return result;
}
