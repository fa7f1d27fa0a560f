// text_values.h: the text and real conversions of subfield values kept in
// TransferInfo (the integer ones are base/decimal_integer.h), and the
// strict readings that tell a number from text.
#ifndef KELVADOR_SDTS_TEXT_VALUES_H
#define KELVADOR_SDTS_TEXT_VALUES_H

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelvador::sdts::detail {

// The value up to its first byte 0, cut to at most max_length bytes.
std::string text_copy(std::string_view value, std::size_t max_length);

// strtod of the text up to its first byte 0, in the "C" locale.
double decimal_real(const std::string& value);

// The text without blanks and tabs at either end.
std::string_view without_blanks(std::string_view text);

// Whether two texts are the same, ASCII letters compared without case (the
// codes of XREF: "utm" is UTM).
bool same_letters(std::string_view text, std::string_view other);

// The whole number the text is: an optional sign and up to 18 decimal
// digits, with nothing but blanks around them; nothing otherwise.
std::optional<std::int64_t> whole_number(std::string_view text);

// The real number the text is: strtod takes all of it, blanks around
// aside; nothing otherwise.
std::optional<double> real_number(std::string_view text);

// The text as a message shows it: printable bytes as they are, any other
// as "?", cut after 40 bytes with "..." after it.
std::string shown_text(std::string_view text);

}  // namespace kelvador::sdts::detail

#endif
