// description_text.h: the text of a field description in the DDR, made
// from its parts for writing and taken apart again for reading.
// Private to iso8211/.
#ifndef KELVADOR_ISO8211_DESCRIPTION_TEXT_H
#define KELVADOR_ISO8211_DESCRIPTION_TEXT_H

#include <string>
#include <string_view>

#include "ddf_records.h"
#include "iso8211/ddf.h"

namespace kelvador::iso8211::detail {

// The field's text: controls, name, the units after the name, a field
// terminator. False when a part holds a field terminator or byte 0, or a
// unit terminator anywhere but in the last unit.
bool join_description(const DdfFieldDescription& description, std::string& text);

// The parts of a field's text, controls being its first control_length
// bytes; the inverse of join_description. False when the text is not of
// that form.
bool split_description(std::string_view text, std::size_t control_length, DdfFieldDescription& description);

// The parts of a description as the reading understood them, for a text
// split_description does not take.
bool understood_description(const FieldDescription& read, std::size_t control_length, bool whole_text,
                            DdfFieldDescription& description);

}  // namespace kelvador::iso8211::detail

#endif
