/*
 * Parses decimal text leniently: after blanks, tabs and one optional sign it stops at the first
 * non-digit, and text without digits gives 0.
 */
#include "cellstore/decimal_integer.h"

std::int32_t decimal_int32(std::string_view value) {
  std::size_t pos = 0;
  while (pos < value.size() && (value[pos] == ' ' || value[pos] == '\t')) ++pos;
  bool negative = false;
  if (pos < value.size() && (value[pos] == '+' || value[pos] == '-')) {
    negative = value[pos] == '-';
    ++pos;
  }
  // Unsigned arithmetic wraps without undefined behaviour; the conversion
  // back to signed is modular.
  std::uint32_t total = 0;
  while (pos < value.size() && value[pos] >= '0' && value[pos] <= '9') {
    total = total * 10u + static_cast<std::uint32_t>(value[pos] - '0');
    ++pos;
  }
  if (negative) total = 0u - total;
  return static_cast<std::int32_t>(total);
}

std::int16_t decimal_int16(std::string_view value) {
  // Keeps the low 16 bits instead of saturating: 70000 gives 4464 and -70000 gives -4464.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(decimal_int32(value) & 0xFFFF));
}
