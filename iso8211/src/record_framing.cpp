/*
 * Builds a record's leader and directory and puts the field area behind them. One pass over the
 * fields checks tags and measures lengths and positions, the number widths follow from that, and a
 * second pass writes the entries. All refusals come before out is touched, so a refused call
 * leaves it as it was.
 */
#include "record_framing.h"

#include <algorithm>

#include "characters.h"

namespace kelvador::iso8211 {

namespace detail {
namespace {

constexpr std::size_t longest_leader_number = 99999;
// Sizes go into the leader as one digit each.
constexpr std::int32_t largest_size = 9;

std::int32_t digits_of(std::size_t value) {
  std::int32_t digits = 1;
  for (; value >= 10; value /= 10) ++digits;
  return digits;
}

// value in exactly size digits, leading zeros first; false when it does not fit.
bool append_number(std::string& out, std::size_t value, std::int32_t size) {
  const std::int32_t digits = digits_of(value);
  // Must precede the append: a negative difference would turn into a huge count of zeros. 42 in
  // size 5 becomes 00042.
  if (digits > size) return false;
  out.append(static_cast<std::size_t>(size - digits), '0');
  out += std::to_string(value);
  return true;
}

// The given size, or the fewest digits value needs; 0 when neither fits.
std::int32_t size_for(std::int32_t given, std::size_t value) {
  const std::int32_t needed = digits_of(value);
  // For the value 1200, a given 0 yields 4, a given 6 stays 6 and a given 3 ends as 0.
  const std::int32_t size = given == 0 ? needed : given;
  return size >= needed && size >= 1 && size <= largest_size ? size : 0;
}

}  // namespace

bool frame_record(const std::vector<FramedField>& fields, std::string_view area, const FrameShape& shape,
                  std::string& out) {
  // These lengths keep the leader at 24 bytes: 5 + 7 + 5 + 3 and four single characters.
  if (fields.empty() || shape.head.size() != 7 || shape.ext_charset.size() != 3) return false;
  if (shape.tag_size < 1 || shape.tag_size > 7) return false;
  std::size_t longest = 0;
  std::size_t position = 0;
  std::size_t last_position = 0;
  for (const FramedField& field : fields) {
    if (field.tag.size() != static_cast<std::size_t>(shape.tag_size)) return false;
    longest = std::max(longest, field.length);
    // Positions never decrease, so the last is the largest and decides the width. Lengths 10, 200
    // and 30 give last_position 210 and need an area of 240 bytes.
    last_position = position;
    position += field.length;
  }
  if (position != area.size()) return false;
  const std::int32_t length_size = size_for(shape.length_size, longest);
  const std::int32_t position_size = size_for(shape.position_size, last_position);
  if (length_size == 0 || position_size == 0) return false;
  const auto entry_size = static_cast<std::size_t>(length_size) + static_cast<std::size_t>(position_size) +
                          static_cast<std::size_t>(shape.tag_size);
  // Leader, entries and the directory's terminator: three entries of 4 + 3 + 3 characters give 24
  // + 30 + 1 = 55.
  const std::size_t base = 24 + fields.size() * entry_size + 1;
  if (base > longest_leader_number) return false;
  const std::size_t length = base + area.size();
  out.clear();
  out.reserve(length);
  append_number(out, length > longest_leader_number ? 0 : length, 5);
  out += shape.head;
  append_number(out, base, 5);
  out += shape.ext_charset;
  out += static_cast<char>('0' + length_size);
  out += static_cast<char>('0' + position_size);
  out += shape.reserved_digit;
  out += static_cast<char>('0' + shape.tag_size);
  position = 0;
  for (const FramedField& field : fields) {
    out += field.tag;
    append_number(out, field.length, length_size);
    append_number(out, position, position_size);
    position += field.length;
  }
  out += field_terminator;
  out += area;
  return true;
}

}  // namespace detail

}  // namespace kelvador::iso8211
