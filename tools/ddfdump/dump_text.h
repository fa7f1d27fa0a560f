// dump_text.h: how ddfdump shows texts and binary values on one line.
#ifndef KELVADOR_TOOLS_DUMP_TEXT_H
#define KELVADOR_TOOLS_DUMP_TEXT_H

#include <cstdint>
#include <string>

namespace dump_text {

inline constexpr char hex_digits[] = "0123456789abcdef";

// Appends text up to its first byte 0, every byte outside 0x20..0x7e and
// the backslash itself written as \xHH.
inline void put_text(std::string& line, const std::string& text) {
  for (char c : text) {
    auto byte = static_cast<unsigned char>(c);
    if (byte == 0) break;
    if (byte < 0x20 || byte > 0x7e || byte == '\\') {
      line += "\\x";
      line += hex_digits[byte >> 4];
      line += hex_digits[byte & 0xF];
    } else {
      line += c;
    }
  }
}

// Appends the first length bytes of value as lowercase hexadecimal.
inline void put_hex(std::string& line, const std::string& value, std::int32_t length) {
  for (std::int32_t i = 0; i < length && static_cast<std::size_t>(i) < value.size(); ++i) {
    auto byte = static_cast<unsigned char>(value[static_cast<std::size_t>(i)]);
    line += hex_digits[byte >> 4];
    line += hex_digits[byte & 0xF];
  }
}

}  // namespace dump_text

#endif
