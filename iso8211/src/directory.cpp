/*
 * Reads the leader fields common to both kinds of record, straight from the stream and in byte
 * order, stopping at the first one that cannot be read or is out of range.
 */
#include "directory.h"

#include "base/decimal_integer.h"

namespace kelvador::iso8211 {

namespace detail {
namespace {

// The lower limit of 1 matters to read_directory: its count grows by the three sizes, so each
// entry moves it on by at least 3.
bool read_size(std::FILE* stream, std::int32_t& value, std::int32_t high) {
  return read_number(stream, 1, value) && value >= 1 && value <= high;
}

}  // namespace

bool read_record_length(std::FILE* stream, std::int32_t& record_length) {
  return read_number(stream, 5, record_length) && record_length >= 0;
}

bool read_leader_tail(std::FILE* stream, LeaderTail& tail) {
  if (!read_number(stream, 5, tail.field_area_base) || tail.field_area_base < 0) return false;
  if (!read_text(stream, tail.ext_charset, 3)) return false;
  if (!read_size(stream, tail.length_size, 9)) return false;
  if (!read_size(stream, tail.position_size, 9)) return false;
  std::string reserved;
  if (!read_raw(stream, reserved, 1)) return false;
  tail.reserved_char = reserved[0];
  tail.reserved_digit = base::decimal_int32(text_of(reserved));
  return read_size(stream, tail.tag_size, 7);
}

}  // namespace detail

}  // namespace kelvador::iso8211
