#include "field_encoder.h"

#include "base/decimal_integer.h"
#include "characters.h"
#include "format_iteration.h"
#include "stream_read.h"

namespace kelvador::iso8211 {

namespace detail {
namespace {

// The longest number of an array descriptor carried in the data.
constexpr std::size_t longest_data_dimension = 5;

// Elementary (code 0) and vector (code 1) fields hold a single row.
bool is_single_row(const FieldDescription& description) {
  const char code = description.field_controls.empty() ? '\0' : description.field_controls[0];
  return code == '0' || code == '1';
}

// The unused low bits of a value of bits bits are 0, as the reading leaves them.
bool low_bits_clear(std::string_view value, std::int64_t bits) {
  const std::int64_t used = bits % 8;
  if (used == 0 || value.empty()) return true;
  return (static_cast<unsigned char>(value.back()) & (0xFFu >> used)) == 0;
}

}  // namespace

void FieldEncoder::start(const FieldDescription& description) {
  description_ = &description;
  const bool labels = description.labels != nullptr;
  const bool formats = description.formats != nullptr;
  if (formats) {
    way_ = Way::formatted;
  } else if (!labels && description.field_controls.empty()) {
    way_ = Way::whole;
  } else {
    way_ = Way::units;
  }
  const bool array = !labels && !is_single_row(description) && !description.field_controls.empty();
  dimensions_left_ = array && description.dimension_count == 0 ? -1 : 0;
  values_ = 0;
  reset_format(walk_, description.formats);
  walk_.count_stack.clear();
  bit_byte_ = 0;
  bit_fill_ = 0;
  last_ = Last::none;
}

bool FieldEncoder::add(std::string_view value, std::string& out, ExpectedValues& expected) {
  if (last_ == Last::short_fixed) return false;
  if (dimensions_left_ != 0) return add_dimension(value, out, expected);
  bool added = false;
  switch (way_) {
    case Way::whole:
      added = values_ == 0 && !holds(value, '\0');
      if (added) out += value;
      break;
    case Way::units: added = add_unit(value, out); break;
    case Way::formatted: added = add_formatted(value, out); break;
  }
  if (!added) return false;
  ++values_;
  expected.add(value);
  return true;
}

bool FieldEncoder::finish(std::string& out) {
  if (dimensions_left_ != 0 || values_ == 0) return false;
  if (way_ == Way::units) {
    // The last unit ends the field instead of separating it from another.
    out.back() = field_terminator;
    return true;
  }
  flush_bits(out);
  if (last_ == Last::delimited) {
    out[delimiter_at_] = field_terminator;
  } else {
    out += field_terminator;
  }
  return true;
}

bool FieldEncoder::add_dimension(std::string_view value, std::string& out, ExpectedValues& expected) {
  if (value.empty() || value.size() > longest_data_dimension) return false;
  if (!is_whole_unit(value)) return false;
  if (dimensions_left_ < 0) {
    const std::int32_t count = base::decimal_int32(value);
    if (count < 2) return false;
    dimensions_left_ = count;
  } else {
    --dimensions_left_;
  }
  out += value;
  out += unit_terminator;
  expected.add(value);
  return true;
}

bool FieldEncoder::add_unit(std::string_view value, std::string& out) {
  // Empty units vanish when the reading splits the field.
  if (value.empty() || !is_whole_unit(value)) return false;
  out += value;
  out += unit_terminator;
  return true;
}

bool FieldEncoder::add_formatted(std::string_view value, std::string& out) {
  char type = 0;
  std::int32_t width = 0;
  char delimiter = 0;
  if (!next_format(walk_, type, width, delimiter)) return false;
  if (type == 'B' && width > 0) return add_bits(value, width, out);
  // Only consecutive fixed-width binary subfields share bytes.
  flush_bits(out);
  if (type == 'B') return add_self_length(value, out);
  if (!is_whole_text(value)) return false;
  if (width > 0) return add_fixed(value, width, out);
  return add_delimited(value, delimiter != 0 ? delimiter : unit_terminator, out);
}

bool FieldEncoder::add_fixed(std::string_view value, std::int32_t width, std::string& out) {
  const auto places = static_cast<std::size_t>(width);
  // One place short is how a field's last value reads when the field
  // terminator takes its last place.
  if (value.size() != places && value.size() + 1 != places) return false;
  out += value;
  last_ = value.size() == places ? Last::fixed : Last::short_fixed;
  return true;
}

bool FieldEncoder::add_delimited(std::string_view value, char delimiter, std::string& out) {
  if (holds(value, delimiter)) return false;
  out += value;
  delimiter_at_ = out.size();
  out += delimiter;
  last_ = Last::delimited;
  return true;
}

bool FieldEncoder::add_bits(std::string_view value, std::int32_t bits, std::string& out) {
  if (static_cast<std::int64_t>(value.size()) != byte_count(bits) || !low_bits_clear(value, bits)) return false;
  last_ = Last::binary;
  if (bit_fill_ == 0 && bits % 8 == 0) {
    out += value;
    return true;
  }
  // Bits follow one another across bytes, the first in the top bit.
  for (std::int32_t i = 0; i < bits; ++i) {
    const unsigned bit = (static_cast<unsigned char>(value[static_cast<std::size_t>(i / 8)]) >> (7 - i % 8)) & 1u;
    bit_byte_ = static_cast<unsigned char>(bit_byte_ | (bit << (7 - bit_fill_)));
    if (++bit_fill_ == 8) {
      out += static_cast<char>(bit_byte_);
      bit_byte_ = 0;
      bit_fill_ = 0;
    }
  }
  return true;
}

bool FieldEncoder::add_self_length(std::string_view value, std::string& out) {
  // One digit L, L digits of the bit count, then the bits.
  if (value.empty() || !is_digit(value[0])) return false;
  const auto digits = static_cast<std::size_t>(value[0] - '0');
  if (value.size() < 1 + digits) return false;
  const std::string_view count = value.substr(1, digits);
  for (char c : count)
    if (!is_digit(c)) return false;
  const std::int64_t bits = bit_count_value(count);
  if (static_cast<std::int64_t>(value.size()) != 1 + static_cast<std::int64_t>(digits) + byte_count(bits)) return false;
  if (!low_bits_clear(value, bits)) return false;
  out += value;
  last_ = Last::binary;
  return true;
}

void FieldEncoder::flush_bits(std::string& out) {
  if (bit_fill_ == 0) return;
  out += static_cast<char>(bit_byte_);
  bit_byte_ = 0;
  bit_fill_ = 0;
}

}  // namespace detail

}  // namespace kelvador::iso8211
