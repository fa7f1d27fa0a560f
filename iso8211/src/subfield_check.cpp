#include "subfield_check.h"

#include <new>

#include "iso8211/ddf.h"
#include "field_description.h"
#include "file_table.h"
#include "small_copy.h"

namespace ddf_internal {
namespace {

// Names of the numbers of an array descriptor carried in the data.
const std::string dimension_count_label = "NUMBER OF DIMENSIONS";
const std::string dimension_length_label = "DIMENSION LENGTH";
const std::string dimension_format = "I";

enum class ValueKind { dimension_count, dimension_length, subfield };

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
  if (file.subfield_phase == SubfieldPhase::values && entry->data_dimensions && no_value_yet) return ValueKind::dimension_length;
  return ValueKind::subfield;
}

const std::string& spelled_label(DdfFile& file) {
  if (file.group_label_stale) {
    file.group_label.clear();
    bool first = true;
    for (const GroupCursor& cursor : file.group_cursors) {
      if (!first) file.group_label += '!';
      first = false;
      if (cursor.current->label) file.group_label += *cursor.current->label;
    }
    file.group_label_stale = false;
  }
  return file.group_label;
}

}  // namespace

void build_group_cursors(DdfFile& file) {
  file.group_cursors.clear();
  file.group_cursors_exist = true;
  file.group_label_stale = true;
  for (LabelNode* group = file.field_cursor->labels->next_group; group != nullptr; group = group->next_group)
    file.group_cursors.push_back(GroupCursor{group, group});
}

void advance_group_cursors(DdfFile& file) {
  for (GroupCursor& cursor : file.group_cursors) {
    const LabelNode* before = cursor.current;
    cursor.current = cursor.current->next_label;
    if (cursor.current == nullptr) cursor.current = cursor.first;
    if (cursor.current != before) file.group_label_stale = true;
    // A group that did not wrap carries nothing to the next one.
    if (cursor.current != cursor.first) return;
  }
}

void advance_group_cursors_by(DdfFile& file, std::int64_t steps) {
  // The odometer comes back to where it was after as many steps as it has
  // label combinations.
  std::int64_t combinations = 1;
  for (const GroupCursor& cursor : file.group_cursors) {
    std::int64_t size = 0;
    for (const LabelNode* label = cursor.first; label != nullptr && size <= steps; label = label->next_label) ++size;
    combinations *= size;
    if (combinations > steps) break;
  }
  if (combinations <= steps) steps %= combinations;
  for (std::int64_t i = 0; i < steps; ++i) advance_group_cursors(file);
}

void free_group_cursors(DdfFile& file) {
  file.group_cursors.clear();
  file.group_cursors_exist = false;
}

void format_long(std::int32_t value, std::string& text) { text += std::to_string(static_cast<long>(value)); }

}  // namespace ddf_internal

using namespace ddf_internal;

int ddf_check_subfield(std::FILE* stream, const std::string& tag, std::string& label, std::string& format) {
  if (!ddf_select(stream)) {
    label.clear();
    format.clear();
    return 0;
  }
  DdfFile& file = current_file();
  // Nothing has been handed out yet, so there is nothing to name.
  if (!file.subfield_requested) return 0;
  try {
    if (!find_field(file, tag)) {
      label.clear();
      format.clear();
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
    const FieldDescription& description = *file.field_cursor;
    if (description.formats != nullptr && file.format_cursor != nullptr) {
      copy_short(format, file.format_cursor->text);
    } else {
      format.clear();
    }
    if (description.labels != nullptr && file.group_cursors_exist) {
      copy_short(label, spelled_label(file));
    } else {
      label.clear();
    }
    return 1;
  } catch (const std::bad_alloc&) {
    label.clear();
    format.clear();
    return 0;
  }
}
