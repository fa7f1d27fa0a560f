// text_values.h: the text and real conversions of subfield values kept in
// TransferInfo (the integer ones are cellstore/decimal_integer.h).
#ifndef KELVADOR_DRIVER_TEXT_VALUES_H
#define KELVADOR_DRIVER_TEXT_VALUES_H

#include <cstddef>
#include <string>
#include <string_view>

// The value up to its first byte 0, cut to at most max_length bytes.
std::string text_copy(std::string_view value, std::size_t max_length);

// strtod of the text up to its first byte 0, in the "C" locale.
double decimal_real(const std::string& value);

#endif
