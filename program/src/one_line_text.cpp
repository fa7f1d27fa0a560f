/*
 * Copies text byte by byte, with control characters turned into visible escapes.
 */
#include "one_line_text.h"

namespace kelvador::program {

std::string escaped_controls(std::string_view text) {
  static constexpr char hex_digits[] = "0123456789abcdef";
  std::string line;
  line.reserve(text.size());
  for (const char c : text) {
    // Where char is signed, bytes from 0x80 up are negative and would fail the 0x20 test without
    // this cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7f) {
      line += c;
    } else if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else if (c == '\t') {
      line += "\\t";
    } else {
      line += "\\x";
      // High half first: byte 0x1b gives "1", then "b".
      line += hex_digits[byte >> 4];
      line += hex_digits[byte & 0xF];
    }
  }
  return line;
}

}  // namespace kelvador::program
