// format_controls.h: parsing format controls into a format tree.
// Private to iso8211/.
#ifndef KELVADOR_ISO8211_FORMAT_CONTROLS_H
#define KELVADOR_ISO8211_FORMAT_CONTROLS_H

#include <string_view>

#include "ddf_records.h"

namespace kelvador::iso8211::detail {

// Builds the format tree of description from a list such as (A,3(I(6),R)).
// Fails when the list is not parenthesised or a number exceeds 2^31-1;
// other unexpected characters are ignored.
bool parse_formats(DdfFile& file, FieldDescription& description, std::string_view text);

}  // namespace kelvador::iso8211::detail

#endif
