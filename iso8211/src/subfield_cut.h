// subfield_cut.h: cutting the data of a field into rows of values.
// Private to iso8211/.
#ifndef KELVADOR_ISO8211_SUBFIELD_CUT_H
#define KELVADOR_ISO8211_SUBFIELD_CUT_H

#include <cstdint>
#include <string>
#include <string_view>

#include "ddf_records.h"

namespace kelvador::iso8211::detail {

// One cut subfield: its bytes, in the field area or, for bits a cut had to
// move, in the file's bit_scratch; and what the cut met besides the value.
struct Cut {
  std::string_view bytes;
  bool in_scratch = false;
  bool kept_terminator = false;      // a delimited cut ended on the field terminator
  bool short_by_terminator = false;  // a fixed-width cut lost its last place to it
};

// Cuts the values of the entry at the file's dr_field_cursor from the field
// area at cursor, by the description at field_cursor; cursor ends where the
// next field begins.
bool parse_field(DdfFile& file, const char*& cursor, const char* end);

// Cuts one subfield of the given format. width comes back as the byte
// count for binary subfields.
bool cut_subfield(DdfFile& file, const char*& cursor, const char* end, char type, std::int64_t& width,
                  char delimiter, Cut& cut);

// Exactly width characters; a field terminator in the last place shortens
// the cut by one and is consumed.
bool cut_fixed(const char*& cursor, std::int64_t width, Cut& cut);

// The characters up to delimiter (consumed, dropped) or up to the field
// terminator (consumed and kept as the last character), whichever comes first.
bool cut_delimited(const char*& cursor, const char* end, char delimiter, std::string_view& cut,
                   bool& kept_terminator);

// bits / 8 rounded up bytes, left-aligned, sharing bytes with the bits
// earlier fixed-width binary subfields left over. Whole bytes that start
// on a byte are viewed in the field area; other bits are put together in
// the file's bit_scratch.
bool cut_bits(DdfFile& file, const char*& cursor, const char* end, std::int64_t& bits, Cut& cut);

}  // namespace kelvador::iso8211::detail

#endif
