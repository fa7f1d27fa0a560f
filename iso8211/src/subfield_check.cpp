/*
 * Tells a caller the label and format of the value last handed out from a file. The reader starts
 * a turn of the label odometer when a field's values begin and steps it before each later value,
 * so the check here only looks at where the cursors stand. The odometer belongs to the field
 * description and is set up once, then reused. Its length is kept current at every step, while its
 * text is spelled only when asked for.
 */
#include "subfield_check.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "field_description.h"
#include "file_table.h"
#include "iso8211/ddf.h"
#include "small_copy.h"

namespace kelvador::iso8211 {

namespace detail {
namespace {

// Names of the numbers of an array descriptor carried in the data.
// Views, not strings: nothing is allocated before main.
constexpr std::string_view dimension_count_label = "NUMBER OF DIMENSIONS";
constexpr std::string_view dimension_length_label = "DIMENSION LENGTH";
constexpr std::string_view dimension_format = "I";

enum class ValueKind { dimension_count, dimension_length, subfield };

// Entry 0 is refused along with negative positions, since reading a record's fields starts at
// entry 1.
const FieldEntry* entry_in_hand(const DdfFile& file) {
  std::ptrdiff_t at = file.dr_field_cursor;
  if (!file.dr_fields_exist || at <= 0 || at >= static_cast<std::ptrdiff_t>(file.dr_fields.size())) return nullptr;
  return &file.dr_fields[static_cast<std::size_t>(at)];
}

ValueKind kind_in_hand(const DdfFile& file) {
  const FieldEntry* entry = entry_in_hand(file);
  if (entry == nullptr) return ValueKind::subfield;
  if (file.subfield_phase == SubfieldPhase::dimensions)
    return file.dimension_cursor == sentinel_node ? ValueKind::dimension_count : ValueKind::dimension_length;
  bool no_value_yet = file.value_cursor == sentinel_node || file.value_cursor == no_node;
  // The values phase can begin without a value being handed out, when the field holds none after
  // its descriptor. The last thing the caller got is then still an extent.
  if (file.subfield_phase == SubfieldPhase::values && entry->data_dimensions && no_value_yet) return ValueKind::dimension_length;
  return ValueKind::subfield;
}

std::size_t label_length(const LabelNode* node) { return node->label ? node->label->size() : 0; }

// The label a cursor stands on in the odometer's present turn.
LabelNode* current_label(const LabelOdometer& odometer, const GroupCursor& cursor) {
  // A cursor left from an older turn counts as standing on its first label, so one increment of
  // the turn resets all cursors without writing to them.
  return cursor.turn == odometer.turn ? cursor.current : cursor.first;
}

// The cursors, the groups that can move and the length of the first label,
// once per description.
void prepare_odometer(LabelOdometer& odometer, const LabelNode* root) {
  odometer.prepared = true;
  odometer.cursors.clear();
  odometer.movable.clear();
  odometer.group_sizes.clear();
  odometer.first_length = 0;
  for (LabelNode* group = root->next_group; group != nullptr; group = group->next_group) {
    // First labels "A" and "BC" give 1 + 1 + 2 = 4, the length of "A!BC".
    if (!odometer.cursors.empty()) ++odometer.first_length;  // the '!' before it
    odometer.first_length += label_length(group);
    std::int64_t size = 0;
    for (const LabelNode* label = group; label != nullptr; label = label->next_label) ++size;
    // A group of one label can never move, so it is left out of the stepping. group_sizes runs
    // parallel to movable, not to cursors.
    if (size > 1) {
      odometer.movable.push_back(odometer.cursors.size());
      odometer.group_sizes.push_back(size);
    }
    odometer.cursors.push_back(GroupCursor{group, group, 0});
  }
}

}  // namespace

// The reference is to the odometer's own buffer, which a later spelling overwrites. Needs cursors
// built beforehand.
const std::string& spelled_label(DdfFile& file) {
  LabelOdometer& odometer = *file.group_cursors;
  if (odometer.text_stale) {
    odometer.text.clear();
    odometer.text.reserve(odometer.length);
    bool first = true;
    for (const GroupCursor& cursor : odometer.cursors) {
      if (!first) odometer.text += '!';
      first = false;
      const LabelNode* label = current_label(odometer, cursor);
      if (label->label) odometer.text += *label->label;
    }
    odometer.text_stale = false;
  }
  return odometer.text;
}

std::size_t spelled_label_length(const DdfFile& file) { return file.group_cursors->length; }

void build_group_cursors(DdfFile& file) {
  LabelOdometer& odometer = file.field_cursor->odometer;
  // labels must not be null here, as the setup reads its root at once.
  if (!odometer.prepared) prepare_odometer(odometer, file.field_cursor->labels);
  // Every cursor back on its first label at once: a new turn.
  ++odometer.turn;
  odometer.length = odometer.first_length;
  odometer.text_stale = true;
  file.group_cursors = &odometer;
  file.group_cursors_exist = true;
}

void advance_group_cursors(DdfFile& file) {
  LabelOdometer& odometer = *file.group_cursors;
  // With groups A, B and X, Y the labels run A!X, B!X, A!Y, B!Y and then A!X again, because a wrap
  // in every group ends the loop back at the start.
  for (std::size_t index : odometer.movable) {
    GroupCursor& cursor = odometer.cursors[index];
    LabelNode* before = current_label(odometer, cursor);
    LabelNode* after = before->next_label != nullptr ? before->next_label : cursor.first;
    cursor.current = after;
    cursor.turn = odometer.turn;
    odometer.length = odometer.length - label_length(before) + label_length(after);
    odometer.text_stale = true;
    // A group that did not wrap carries nothing to the next one.
    if (after != cursor.first) return;
  }
}

void advance_group_cursors_by(DdfFile& file, std::int64_t steps) {
  // The odometer comes back to where it was after as many steps as it has
  // label combinations.
  std::int64_t combinations = 1;
  for (std::int64_t size : file.group_cursors->group_sizes) {
    // Capping each factor at steps + 1 keeps the product small, and one larger group is enough to
    // pass steps. Sizes 2 and 3 with 14 steps give 6 combinations, so only 14 % 6 = 2 steps are
    // made.
    combinations *= std::min(size, steps + 1);
    if (combinations > steps) break;
  }
  if (combinations <= steps) steps %= combinations;
  for (std::int64_t i = 0; i < steps; ++i) advance_group_cursors(file);
}

void free_group_cursors(DdfFile& file) {
  // Only the pointer is dropped; the cursors stay in the description for its next field.
  file.group_cursors = nullptr;
  file.group_cursors_exist = false;
}

void format_long(std::int32_t value, std::string& text) { text += std::to_string(static_cast<long>(value)); }

}  // namespace detail

using namespace detail;

namespace {

void clear_names(std::string& label, std::string& format) {
  label.clear();
  format.clear();
}

// The format and label of the value in hand; a label longer than longest
// is left empty.
void name_subfield(DdfFile& file, std::string& label, std::string& format, std::size_t longest) {
  const FieldDescription& description = *file.field_cursor;
  if (description.formats != nullptr && file.format_cursor != nullptr) {
    copy_short(format, file.format_cursor->text);
  } else {
    format.clear();
  }
  // The flag is tested first because the length is read through group_cursors. The length test
  // then spares spelling a label that is too long.
  if (description.labels != nullptr && file.group_cursors_exist && spelled_label_length(file) <= longest) {
    copy_short(label, spelled_label(file));
  } else {
    label.clear();
  }
}

int check_subfield(std::FILE* stream, const std::string& tag, std::string& label, std::string& format,
                   std::size_t longest) {
  if (!ddf_select(stream)) {
    clear_names(label, format);
    return 0;
  }
  DdfFile& file = current_file();
  // Nothing has been handed out yet, so there is nothing to name.
  if (!file.subfield_requested) return 0;
  try {
    if (!find_field(file, tag)) {
      clear_names(label, format);
      return 0;
    }
    switch (kind_in_hand(file)) {
      case ValueKind::dimension_count:
        copy_short(label, dimension_count_label);
        copy_short(format, dimension_format);
        return 1;
      case ValueKind::dimension_length:
        copy_short(label, dimension_length_label);
        copy_short(format, dimension_format);
        return 1;
      case ValueKind::subfield:
        break;
    }
    name_subfield(file, label, format, longest);
    return 1;
  } catch (const std::bad_alloc&) {
    // The exception stops here: the caller sees 0 and empty names, and the file remembers the
    // cause.
    file.memory_refused = true;
    clear_names(label, format);
    return 0;
  }
}

}  // namespace

int ddf_check_subfield(std::FILE* stream, const std::string& tag, std::string& label, std::string& format) {
  // SIZE_MAX means that no label is too long.
  return check_subfield(stream, tag, label, format, SIZE_MAX);
}

// A label of exactly longest characters is still given. A longer one comes back empty with result
// 1 and its format intact; the fixed names of descriptor numbers ignore the limit.
int ddf_check_subfield_short(std::FILE* stream, const std::string& tag, std::string& label, std::string& format,
                             std::size_t longest) {
  return check_subfield(stream, tag, label, format, longest);
}

}  // namespace kelvador::iso8211
