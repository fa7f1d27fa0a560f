// stream_read.h: the small stream and text readers the parsers share.
// Private to iso8211/.
#ifndef KELVADOR_ISO8211_STREAM_READ_H
#define KELVADOR_ISO8211_STREAM_READ_H

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace kelvador::iso8211::detail {

// Reads exactly count bytes into buffer (replacing it; a byte 0 always
// follows them). Memory grows only with what was really read, so a length
// beyond the file fails after reading what is there. A negative count fails.
bool read_bytes(std::FILE* stream, std::string& buffer, std::int64_t count);

// Reads up to count characters, stopping early at the end of the file or
// after a field terminator (consumed, counted, not stored). True when
// exactly count characters were consumed and the file did not end.
// text holds what was stored, up to its first byte 0.
bool read_text(std::FILE* stream, std::string& text, std::int32_t count);

// As read_text, but raw holds every byte consumed, a field terminator that
// ended the read and bytes 0 included.
bool read_raw(std::FILE* stream, std::string& raw, std::int32_t count);

// The text read_text would have stored from the bytes read_raw consumed:
// up to a field terminator or a byte 0.
std::string_view text_of(std::string_view raw);

// read_text of one character; a field terminator gives byte 0.
bool read_char(std::FILE* stream, char& value);

// read_text of count characters, then their decimal value
// (base::decimal_int32); value is left unchanged when the read fails.
bool read_number(std::FILE* stream, std::int32_t count, std::int32_t& value);

// The next token of the text at cursor, split at any of delimiters; runs of
// delimiters are skipped whole, so no token is empty. The cursor moves past
// the token. No token left: nullopt, cursor at the end.
std::optional<std::string_view> next_token(std::string_view& cursor, std::string_view delimiters);

// The part of text before its first byte 0.
std::string_view c_text(std::string_view text);

}  // namespace kelvador::iso8211::detail

#endif
