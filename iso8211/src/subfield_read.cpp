// ddf_read_subfield: hands out the values of a file one per call, with the
// status that says where each stands in its field, record and file.
#include "iso8211/ddf.h"

#include <charconv>
#include <new>

#include "characters.h"
#include "data_record.h"
#include "field_description.h"
#include "file_table.h"
#include "format_iteration.h"
#include "small_copy.h"
#include "subfield_check.h"
#include "write_state.h"

namespace kelvador::iso8211 {

using namespace detail;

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

// A field is in hand from its first value to its last.
bool in_field(const DdfFile& file) {
  const SubfieldPhase phase = file.subfield_phase;
  const bool delivering = phase == SubfieldPhase::field_entered || phase == SubfieldPhase::dimensions ||
                          phase == SubfieldPhase::values;
  return delivering && holds_entry(file);
}

void set_decimal(std::string& value, std::int32_t number) {
  char text[16];
  auto result = std::to_chars(text, text + sizeof text, number);
  value.assign(text, result.ptr);
}

// Moves to the next field, reading the next record when the one in hand is
// used up.
bool enter_next_field(DdfFile& file, std::int16_t& status) {
  file.subfield_phase = SubfieldPhase::field_entered;
  free_group_cursors(file);
  if (!holds_entry(file) || is_last_entry(file)) {
    if (!read_record(file)) {
      // Delivery starts over with the next record rather than from a half-read one.
      file.subfield_phase = SubfieldPhase::none;
      file.dr_field_cursor = no_node;
      status = std::feof(file.stream) ? DDF_FILE_END : DDF_FAILED;
      return false;
    }
    status = DDF_RECORD_START;
    file.dr_field_cursor = 1;
  } else {
    ++file.dr_field_cursor;
  }
  if (!find_field(file, entry_in_hand(file).entry_tag)) return false;
  file.value_cursor = sentinel_node;
  return true;
}

// The numbers of an array descriptor carried in the field data, one per
// call: first how many dimensions, then each extent. False once they are
// all out; the field's values come next.
bool hand_out_dimension(DdfFile& file, const FieldEntry& entry, std::string& value, std::int16_t& status) {
  if (file.subfield_phase == SubfieldPhase::field_entered) {
    set_decimal(value, entry.data_dimension_count);
    file.subfield_phase = SubfieldPhase::dimensions;
    if (status != DDF_RECORD_START) status = is_first_entry(file) ? DDF_RECORD_START : DDF_FIELD_START;
    file.dimension_cursor = sentinel_node;
    return true;
  }
  ++file.dimension_cursor;
  if (file.dimension_cursor >= static_cast<std::ptrdiff_t>(entry.data_dimensions->size())) return false;
  set_decimal(value, (*entry.data_dimensions)[static_cast<std::size_t>(file.dimension_cursor)].extent);
  return true;
}

// Starts handing out the field's values: label cursors and format walk.
void start_values(DdfFile& file) {
  file.subfield_phase = SubfieldPhase::values;
  if (file.field_cursor->labels != nullptr) build_group_cursors(file);
  reset_format(file, file.field_cursor->formats);
}

// The index of the value to hand out: the field's first, or the one after
// the last handed out; no_node when there is none.
std::ptrdiff_t next_value_index(DdfFile& file, const FieldEntry& entry, bool& first_value, std::int16_t& status) {
  if (file.value_cursor == sentinel_node) {
    first_value = true;
    reset_format(file, file.field_cursor->formats);
    if (entry.data_dimension_count <= 0) status = is_first_entry(file) ? DDF_RECORD_START : DDF_FIELD_START;
    return static_cast<std::ptrdiff_t>(entry.first_value);
  }
  return file.value_cursor >= 0 ? file.value_cursor + 1 : no_node;
}

// Type and width of the value in hand, from the walk over the format tree
// that runs in step with the cut's.
bool value_format(DdfFile& file, char& type, std::int32_t& width) {
  if (file.field_cursor->formats == nullptr) return true;
  char delimiter = 0;
  return next_format(file, type, width, delimiter);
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
    count = static_cast<std::size_t>(byte_count(width));
  } else if (!stored.empty() && is_digit(stored[0])) {
    const auto digits = static_cast<std::size_t>(stored[0] - '0');
    const std::int64_t bits = bit_count_value(std::string_view(stored).substr(1, digits));
    count = 1 + digits + static_cast<std::size_t>(byte_count(bits));
  }
  value.assign(stored, 0, count);
}

// After the field's last value: the status says whether it also ended the
// record or the file, or only the field.
int close_field(DdfFile& file, std::FILE* stream, std::int16_t& status) {
  if (is_last_entry(file)) {
    if (!probe_end(stream, status)) return 0;
    if (status != DDF_FILE_END) status = DDF_RECORD_END;
  } else if (status != DDF_RECORD_START) {
    status = DDF_FIELD_END;
  }
  file.subfield_phase = SubfieldPhase::field_done;
  return 1;
}

// Hands out the next value of the field in hand.
int hand_out_value(DdfFile& file, std::FILE* stream, const FieldEntry& entry, bool first_value, std::string& value,
                   std::int32_t& length, std::int16_t& status) {
  const std::ptrdiff_t next = next_value_index(file, entry, first_value, status);
  const bool has_value = next >= 0 && next < static_cast<std::ptrdiff_t>(entry.value_end);
  if (first_value) file.value_cursor = has_value ? next : no_node;
  const FieldDescription& description = *file.field_cursor;
  if (!first_value && description.labels != nullptr && file.group_cursors_exist) advance_group_cursors(file);
  char type = ' ';
  std::int32_t width = 0;
  if (!value_format(file, type, width)) return 0;
  if (!has_value) {
    status = DDF_FAILED;
    return 0;
  }
  file.value_cursor = next;
  const ValueBytes bytes = value_bytes_of(file, entry, static_cast<std::size_t>(next));
  if (&description == entry.description) {
    copy_short(value, bytes.data, bytes.length);
  } else {
    copy_by_format(std::string(bytes.data, bytes.length), type, width, value);
  }
  length = static_cast<std::int32_t>(value.size());
  if (next + 1 < static_cast<std::ptrdiff_t>(entry.value_end)) return 1;
  return close_field(file, stream, status);
}

// Hands out the next value of the file; the caller empties value when this fails.
int hand_out_next(DdfFile& file, std::FILE* stream, std::string& tag, char& leader_id, std::string& value,
                  std::int32_t& length, std::int16_t& status) {
  if (!in_field(file) && !enter_next_field(file, status)) return 0;
  const FieldEntry& entry = entry_in_hand(file);
  copy_short(tag, entry.entry_tag);
  leader_id = file.dr_leader->leader_id;
  bool first_value = false;
  if (file.subfield_phase != SubfieldPhase::values) {
    if (entry.data_dimension_count > 0) {
      if (hand_out_dimension(file, entry, value, status)) return 1;
    } else if (status != DDF_RECORD_START) {
      status = DDF_FIELD_START;
    }
    start_values(file);
    first_value = true;
  }
  return hand_out_value(file, stream, entry, first_value, value, length, status);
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
  if (file.mode == 'w' && !resume_reading(file)) return 0;
  length = 0;
  status = DDF_IN_FIELD;
  int result = 0;
  try {
    result = hand_out_next(file, stream, tag, leader_id, value, length, status);
  } catch (const std::bad_alloc&) {
    file.memory_refused = true;
    result = 0;
  }
  // A call that hands out nothing leaves the value empty.
  if (result == 0) value.clear();
  return result;
}

namespace {

// After the first value of a run field, the values after it up to the one
// before its last, as one span: the state moves on as one call per value
// would move it (label odometer, value cursor; the format walk stays on the
// run's one subfield).
void extend_over_run(DdfFile& file, DdfValueSpan& values, std::int16_t& status) {
  if (!in_field(file)) return;
  const FieldEntry& entry = entry_in_hand(file);
  if (!entry.is_run || file.subfield_phase != SubfieldPhase::values || file.value_cursor != 0 ||
      entry.value_end < 3 || file.field_cursor != entry.description)
    return;
  const auto more = static_cast<std::int64_t>(entry.value_end) - 2;
  if (file.field_cursor->labels != nullptr && file.group_cursors_exist) advance_group_cursors_by(file, more);
  file.value_cursor = static_cast<std::ptrdiff_t>(more);
  values.bytes = file.field_area.data() + entry.run_offset;
  values.count = static_cast<std::int32_t>(more + 1);
  status = DDF_IN_FIELD;
}

}  // namespace

int ddf_read_values(std::FILE* stream, std::string& tag, char& leader_id, DdfValueSpan& values,
                    std::int16_t& status) {
  values = DdfValueSpan{};
  if (!ddf_select(stream)) return 0;
  DdfFile& file = current_file();
  std::int32_t length = 0;
  if (ddf_read_subfield(stream, tag, leader_id, file.single_value, length, status) == 0) return 0;
  values.bytes = file.single_value.data();
  values.count = 1;
  values.length = length;
  values.first_status = status;
  extend_over_run(file, values, status);
  return 1;
}

}  // namespace kelvador::iso8211
