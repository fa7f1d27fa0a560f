/*
 * Turns decimal text into integers and integers into padded text. Parsing ends in decimal_int32:
 * decimal_int16 narrows its result, and scanned_int32 strips the wider set of white space before
 * handing over the rest. starts_with_integer strips the same way, so it tells a parsed 0 from a
 * text without a number. Writing fills the field from its right end. None of the functions keeps
 * state or reports an error.
 */
#include "base/decimal_integer.h"

#include <cstring>

namespace kelvador::base {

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
  // Negated while unsigned, so "-2147483648" comes out exact.
  if (negative) total = 0u - total;
  return static_cast<std::int32_t>(total);
}

std::int16_t decimal_int16(std::string_view value) {
  // "40000" is 0x9C40 and comes back as -25536.
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(decimal_int32(value) & 0xFFFF));
}

namespace {

// isspace of the "C" locale.
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view without_leading_space(std::string_view value) {
  std::size_t pos = 0;
  while (pos < value.size() && is_space(value[pos])) ++pos;
  return value.substr(pos);
}

}  // namespace

std::int32_t scanned_int32(std::string_view value) { return decimal_int32(without_leading_space(value)); }

bool starts_with_integer(std::string_view value) {
  value = without_leading_space(value);
  if (!value.empty() && (value.front() == '+' || value.front() == '-')) value.remove_prefix(1);
  return !value.empty() && value.front() >= '0' && value.front() <= '9';
}

namespace {

// "00" to "99", two characters each.
constexpr char digit_pairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

}  // namespace

void write_right_justified(std::int32_t value, char* field, std::size_t width) {
  std::memset(field, ' ', width);
  const bool negative = value < 0;
  std::uint32_t magnitude = negative ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  char* at = field + width;
  // Two digits per division, last pair first: -12345 in width 7 gets "45", "23", then "1" and the
  // sign, which leaves one blank in front.
  while (magnitude >= 100) {
    at -= 2;
    std::memcpy(at, digit_pairs + std::size_t{2} * (magnitude % 100), 2);
    magnitude /= 100;
  }
  if (magnitude >= 10) {
    at -= 2;
    std::memcpy(at, digit_pairs + std::size_t{2} * magnitude, 2);
  } else {
    *--at = static_cast<char>('0' + magnitude);
  }
  if (negative) *--at = '-';
}

}  // namespace kelvador::base
