// subfield_check.h: the label group cursors behind the format check.
// Private to iso8211/.
#ifndef KELVADOR_ISO8211_SUBFIELD_CHECK_H
#define KELVADOR_ISO8211_SUBFIELD_CHECK_H

#include <cstdint>
#include <string>

#include "ddf_records.h"

namespace kelvador::iso8211::detail {

// One cursor per label group of the description at field_cursor, each on
// the group's first label.
void build_group_cursors(DdfFile& file);

// Steps the labels on like an odometer, the first group fastest.
void advance_group_cursors(DdfFile& file);

// As many steps of the odometer as steps, at the cost of one turn of it at
// most.
void advance_group_cursors_by(DdfFile& file, std::int64_t steps);

// Releases the cursors.
void free_group_cursors(DdfFile& file);

// The label the cursors spell, and its length, which is known without
// spelling it.
const std::string& spelled_label(DdfFile& file);
std::size_t spelled_label_length(const DdfFile& file);

// Appends value to text as decimal text.
void format_long(std::int32_t value, std::string& text);

}  // namespace kelvador::iso8211::detail

#endif
