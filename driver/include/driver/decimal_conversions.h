// decimal_conversions.h: turning subfield value texts into the values kept
// in TransferInfo.
#ifndef KELVADOR_DRIVER_DECIMAL_CONVERSIONS_H
#define KELVADOR_DRIVER_DECIMAL_CONVERSIONS_H

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The value up to its first byte 0, cut to at most max_length bytes.
std::string text_copy(std::string_view value, std::size_t max_length);

// Blanks and tabs skipped, an optional sign, then digits up to the first
// other character; accumulated in 32 bits, wrapping. No digits give 0.
std::int32_t decimal_int32(std::string_view value);

// decimal_int32, of which only the low 16 bits are kept, as a signed value.
std::int16_t decimal_int16(std::string_view value);

// strtod of the text up to its first byte 0, in the "C" locale.
double decimal_real(const std::string& value);

#endif
