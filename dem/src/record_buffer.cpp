#include "record_buffer.h"


#include <charconv>
#include <cmath>
#include <cstring>

#include "base/decimal_integer.h"

namespace kelvador::dem::detail {

void RecordBuffer::append_text(std::string_view text, std::size_t width) {
  text_ += text;
  if (text.size() < width) text_.append(width - text.size(), ' ');
}

void RecordBuffer::append_integer(long long value, std::size_t width) {
  // Hand-made digits, written in place: profiles carry millions of elevations.
  char digits[24];
  std::size_t pos = sizeof digits;
  const bool negative = value < 0;
  unsigned long long magnitude = negative ? 0ull - static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
  do {
    digits[--pos] = static_cast<char>('0' + magnitude % 10u);
    magnitude /= 10u;
  } while (magnitude != 0);
  if (negative) digits[--pos] = '-';
  const std::size_t length = sizeof digits - pos;
  const std::size_t field_width = length < width ? width : length;
  const std::size_t start = text_.size();
  text_.resize(start + field_width, ' ');
  std::memcpy(text_.data() + start + (field_width - length), digits + pos, length);
}

void RecordBuffer::append_elevation(std::int16_t value) {
  const std::size_t start = text_.size();
  text_.resize(start + 6);
  base::write_right_justified(value, text_.data() + start, 6);
}

void RecordBuffer::append_real(double value) { append_scientific(value, 15, 24); }

void RecordBuffer::append_short_real(double value) { append_scientific(value, 5, 12); }

void RecordBuffer::append_scientific(double value, int precision, std::size_t width) {
  if (!std::isfinite(value)) {
    non_finite_seen_ = true;
    value = 0.0;
  }
  // The same characters as "%.*e" of the C library, correctly rounded
  // (ties to even), without its cost; only the exponent, which has two
  // digits where two suffice, is widened to the three of the format.
  char formatted[48];
  const std::to_chars_result result =
      std::to_chars(formatted, formatted + sizeof formatted, value, std::chars_format::scientific, precision);
  const std::string_view all(formatted, static_cast<std::size_t>(result.ptr - formatted));
  const std::size_t exponent_start = all.find('e') + 2;  // after "e+" or "e-"
  const std::string_view head = all.substr(0, exponent_start);
  const std::string_view exponent = all.substr(exponent_start);
  const std::size_t exponent_zeros = exponent.size() < 3 ? 3 - exponent.size() : 0;
  const std::size_t total = head.size() + exponent_zeros + exponent.size();
  if (total < width) text_.append(width - total, ' ');
  text_ += head;
  text_.append(exponent_zeros, '0');
  text_ += exponent;
}

}  // namespace kelvador::dem::detail
