// decimal_integer.h: decimal integer texts as every layer reads them, in the
// leaders and descriptions of ISO 8211 files, in subfield values and in the
// records of the cell store, and as the store and the DEM write them.
#ifndef KELVADOR_BASE_DECIMAL_INTEGER_H
#define KELVADOR_BASE_DECIMAL_INTEGER_H

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kelvador::base {

// Blanks and tabs skipped, an optional sign, then digits up to the first
// other character; accumulated in 32 bits, wrapping. No digits give 0.
std::int32_t decimal_int32(std::string_view value);

// decimal_int32, of which only the low 16 bits are kept, as a signed value.
std::int16_t decimal_int16(std::string_view value);

// As decimal_int32, but every white space character of the "C" locale is
// skipped ahead of the sign, not blanks and tabs alone.
std::int32_t scanned_int32(std::string_view value);

// True when scanned_int32 finds a number: after the white space and the
// optional sign comes a digit.
bool starts_with_integer(std::string_view value);

// Writes value into the width places at field, right-justified and filled
// with blanks on the left ("%*d"), without printf: stores and DEMs hold
// millions of them. value must fit the width.
void write_right_justified(std::int32_t value, char* field, std::size_t width);

}  // namespace kelvador::base

#endif
