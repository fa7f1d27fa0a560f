// field_description.h: the parsers of the DDR's field texts, and the lookup
// of a description by tag. Private to iso8211/.
#ifndef KELVADOR_ISO8211_FIELD_DESCRIPTION_H
#define KELVADOR_ISO8211_FIELD_DESCRIPTION_H

#include <string>
#include <string_view>

#include "ddf_records.h"

namespace kelvador::iso8211::detail {

// A copy of text with an empty mark standing for every empty unit: in front
// of a leading terminator, and after every unit terminator that another
// terminator follows at once.
std::string mark_empty_units(std::string_view text);

// A data field at levels 2 and 3: name, array descriptor, format controls.
bool parse_data_description(DdfFile& file, FieldDescription& description, std::string_view rest, bool elementary);

// True when text holds only digits and commas.
bool is_dimension_list(std::string_view text);

// A numeric array descriptor: count, then that many extents.
bool parse_dimensions(FieldDescription& description, std::string_view text);

// Label groups separated by '*', labels within a group by '!'.
void parse_labels(FieldDescription& description, std::string_view text);

// Makes the first description with exactly this tag the field cursor;
// false and a null cursor when there is none.
bool find_field(DdfFile& file, std::string_view tag);

}  // namespace kelvador::iso8211::detail

#endif
