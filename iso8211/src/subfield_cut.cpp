#include "subfield_cut.h"

#include "base/decimal_integer.h"
#include "characters.h"
#include "field_description.h"
#include "format_iteration.h"
#include "stream_read.h"

namespace kelvador::iso8211 {

namespace detail {
namespace {

// Unformatted array fields longer than this are refused.
constexpr std::int32_t longest_unformatted_array = 64000;
// A number of an array descriptor carried in the data fits five places.
constexpr std::size_t longest_data_dimension = 5;

// The field being cut and where its values go.
struct FieldCut {
  DdfFile& file;
  FieldEntry& entry;
  const FieldDescription& description;
};

// Adds a value; false for a value beyond the 2^31 bytes a node can place.
bool append_node(FieldCut& cut, std::size_t offset, std::size_t length, bool moved) {
  if (offset > ValueNode::moved_bit - 1 || length > ValueNode::moved_bit - 1) return false;
  ValueNode node;
  node.offset = static_cast<std::uint32_t>(offset);
  node.length_and_place = static_cast<std::uint32_t>(length) | (moved ? ValueNode::moved_bit : 0u);
  cut.file.value_nodes.push_back(node);
  cut.entry.value_end = cut.file.value_nodes.size();
  return true;
}

// Stores a value whose bytes stand in the field area.
bool store_view(FieldCut& cut, std::string_view text) {
  return append_node(cut, static_cast<std::size_t>(text.data() - cut.file.field_area.data()), text.size(), false);
}

// Stores a cut value: bytes the cut moved are kept, others are viewed.
bool store_cut(FieldCut& cut, const Cut& value) {
  if (!value.in_scratch) return store_view(cut, value.bytes);
  const std::size_t offset = cut.file.value_bytes.size();
  cut.file.value_bytes.append(value.bytes);
  return append_node(cut, offset, value.bytes.size(), true);
}

// Splits text at the delimiters; every unit is a value, a view of the
// field area. Runs of delimiters are skipped, so empty units vanish.
bool split_units(FieldCut& cut, std::string_view text, std::string_view delimiters) {
  std::string_view cursor = c_text(text);
  while (std::optional<std::string_view> unit = next_token(cursor, delimiters))
    if (!store_view(cut, *unit)) return false;
  return true;
}

// Elementary (code 0) and vector (code 1) fields hold a single row.
bool is_single_row(const FieldDescription& description) {
  const char code = description.field_controls.empty() ? '\0' : description.field_controls[0];
  return code == '0' || code == '1';
}

// One value: the whole field with its terminator dropped.
bool cut_whole_field(FieldCut& cut, const char*& cursor, const char* end) {
  std::int32_t length = cut.entry.entry_length;
  if (length == 0 || length > end - cursor) return false;
  if (!store_view(cut, c_text(std::string_view(cursor, static_cast<std::size_t>(length) - 1)))) return false;
  cursor += length;
  return true;
}

// Every unit of the field, one row; empty units vanish.
bool split_one_row(FieldCut& cut, const char*& cursor, const char* end) {
  std::int32_t length = cut.entry.entry_length;
  if (length > end - cursor) return false;
  if (!split_units(cut, std::string_view(cursor, static_cast<std::size_t>(length)), terminators)) return false;
  cursor += length;
  return true;
}

bool read_data_number(const char*& cursor, const char* end, std::int32_t& value) {
  std::string_view item;
  bool kept_terminator = false;
  if (!cut_delimited(cursor, end, unit_terminator, item, kept_terminator)) return false;
  if (item.size() > longest_data_dimension) return false;
  value = base::decimal_int32(item);
  return true;
}

// The array descriptor at the start of the field data; count becomes its
// first extent.
bool read_data_dimensions(FieldCut& cut, const char*& cursor, const char* end, std::int64_t& count) {
  std::int32_t dimensions = 0;
  if (!read_data_number(cursor, end, dimensions) || dimensions < 2) return false;
  cut.entry.data_dimension_count = dimensions;
  cut.entry.data_dimensions.emplace();
  for (std::int32_t i = 0; i < dimensions; ++i) {
    std::int32_t extent = 0;
    if (!read_data_number(cursor, end, extent)) return false;
    cut.entry.data_dimensions->push_back(DimensionNode{extent});
  }
  count = cut.entry.data_dimensions->front().extent;
  return true;
}

// Values per row of an array field: from its numeric descriptor, or from
// the descriptor carried in the data.
bool values_per_row(FieldCut& cut, const char*& cursor, const char* end, std::int64_t& count) {
  if (cut.description.dimension_count != 0) {
    count = cut.description.first_extent;
    return true;
  }
  return read_data_dimensions(cut, cursor, end, count);
}

// Labels per row: the first group's, when it has more than one or the
// field is a vector; otherwise the second group's.
bool count_labels(FieldCut& cut, std::int64_t& count) {
  const LabelNode* root = cut.description.labels;
  auto group_size = [](const LabelNode* group) {
    std::int64_t size = 0;
    for (; group != nullptr; group = group->next_label) ++size;
    return size;
  };
  const LabelNode* first = root->next_group;
  if (first == nullptr) return false;
  count = group_size(first);
  bool vector = !cut.description.field_controls.empty() && cut.description.field_controls[0] == '1';
  if (count > 1 || vector) return true;
  if (first->next_group == nullptr) return false;
  count = group_size(first->next_group);
  return true;
}

// The rest of the field up to its terminator, split into units. Its rows
// follow one another as the units do, so the count of a row is not needed.
bool split_rows(FieldCut& cut, const char*& cursor, const char* end) {
  std::string_view rest;
  bool kept_terminator = false;
  if (!cut_delimited(cursor, end, field_terminator, rest, kept_terminator)) return false;
  return split_units(cut, rest, std::string_view(&unit_terminator, 1));
}

// Cuts and stores the next formatted value. True in ended when the value
// closed the field by its own cut.
bool cut_next_value(FieldCut& cut, const char*& cursor, const char* end, bool& binary, std::int32_t& width,
                    bool& ended) {
  char type = 0;
  char delimiter = 0;
  if (!next_format(cut.file, type, width, delimiter)) return false;
  std::int64_t cut_width = width;
  Cut value;
  if (!cut_subfield(cut.file, cursor, end, type, cut_width, delimiter, value)) return false;
  binary = type == 'B';
  // A kept terminator marks the field's end and is not part of the value.
  if (value.kept_terminator) value.bytes.remove_suffix(1);
  if (!store_cut(cut, value)) return false;
  ended = !binary && (value.kept_terminator || value.short_by_terminator);
  return true;
}

// After the last value of a row: a binary value that leaves exactly one
// byte of the field, or a fixed-width text followed by the field
// terminator, ends the field, and that byte is consumed.
bool ends_at_row_end(const char*& cursor, std::int64_t left, bool binary, std::int32_t width) {
  if (binary ? left == 1 : (width != 0 && *cursor == field_terminator)) {
    ++cursor;
    return true;
  }
  return false;
}

// The one subfield of a format that holds nothing else, when it is binary
// of whole bytes (B(16), B(32)): its values lie back to back as they are.
const FormatNode* run_format(const FieldDescription& description) {
  const FormatNode* leaf = description.formats != nullptr ? description.formats->only_leaf : nullptr;
  if (leaf == nullptr || leaf->type != 'B' || leaf->width <= 0 || leaf->width % 8 != 0) return nullptr;
  return leaf;
}

// How parse_rows lays a field's values out: rows of count values in the
// remaining bytes of the field; a single row tests its end after every value.
struct RowShape {
  std::int64_t count;
  std::int64_t remaining;
  bool single_row;
};

// The values parse_rows would cut one by one with the format leaf, as one
// run: each leaf's width in bytes, back to back, until the field area ends
// or, at the end of a row, exactly one byte of the field (its terminator)
// is left, and consumed. A value that would run past the field area fails
// the cut, as its one-by-one cut would.
bool cut_run(FieldCut& cut, const char*& cursor, const char* end, const RowShape& shape, const FormatNode& leaf) {
  const std::int64_t bytes = leaf.width / 8;
  const char* start = cursor;
  const std::int64_t area = end - start;
  // The cut that reaches the end of the field area, and the one after
  // which a single byte of the field is left, if that ends a row.
  const std::int64_t to_area_end = (area + bytes - 1) / bytes;
  std::int64_t to_terminator = 0;
  const std::int64_t before_terminator = shape.remaining - 1;
  if (before_terminator >= bytes && before_terminator % bytes == 0) {
    to_terminator = before_terminator / bytes;
    if (!shape.single_row && to_terminator % shape.count != 0) to_terminator = 0;
  }
  std::int64_t values = 0;
  if (to_terminator > 0 && to_terminator < to_area_end) {
    values = to_terminator;
    cursor = start + values * bytes + 1;
  } else {
    if (area <= 0 || to_area_end * bytes != area) return false;
    values = to_area_end;
    cursor = end;
  }
  FieldEntry& entry = cut.entry;
  entry.is_run = true;
  entry.run_offset = static_cast<std::size_t>(start - cut.file.field_area.data());
  entry.run_length = static_cast<std::uint32_t>(bytes);
  entry.first_value = 0;
  entry.value_end = static_cast<std::size_t>(values);
  // Where the walk of a one-by-one cut would end.
  cut.file.format_cursor = &leaf;
  return true;
}

// Formatted values in rows of count; the last row may be short. A single
// row (an elementary or vector field) runs the end tests after every value.
bool parse_rows(FieldCut& cut, const char*& cursor, const char* end, std::int64_t count, std::int64_t remaining,
                bool single_row) {
  if (count <= 0) return false;
  if (const FormatNode* leaf = run_format(cut.description)) {
    return cut_run(cut, cursor, end, RowShape{count, remaining, single_row}, *leaf);
  }
  const char* start = cursor;
  std::int64_t in_row = 0;
  for (;;) {
    bool binary = false;
    bool ended = false;
    std::int32_t width = 0;
    if (!cut_next_value(cut, cursor, end, binary, width, ended)) return false;
    if (++in_row >= count) in_row = 0;
    if (ended || cursor >= end) return true;
    bool row_end = single_row || in_row == 0;
    if (row_end && ends_at_row_end(cursor, remaining - (cursor - start), binary, width)) return true;
  }
}

// A field without labels or formats: whole (level 1), split at both
// terminators (elementary and vector fields) or split at unit terminators
// after its array descriptor.
bool cut_unformatted(FieldCut& cut, const char*& cursor, const char* end) {
  const FieldDescription& description = cut.description;
  if (description.field_controls.empty()) return cut_whole_field(cut, cursor, end);
  if (is_single_row(description)) return split_one_row(cut, cursor, end);
  std::int64_t count = 0;
  if (!values_per_row(cut, cursor, end, count)) return false;
  if (cut.entry.entry_length > longest_unformatted_array) return false;
  return split_rows(cut, cursor, end);
}

// A field with formats but no labels: one row (elementary and vector
// fields), or rows of an array descriptor's first extent.
bool cut_formatted(FieldCut& cut, const char*& cursor, const char* end) {
  const std::int32_t length = cut.entry.entry_length;
  if (is_single_row(cut.description)) return parse_rows(cut, cursor, end, 1, length, true);
  const char* before = cursor;
  std::int64_t count = 0;
  if (!values_per_row(cut, cursor, end, count)) return false;
  return parse_rows(cut, cursor, end, count, length - (cursor - before), false);
}

}  // namespace

bool parse_field(DdfFile& file, const char*& cursor, const char* end) {
  FieldEntry& entry = file.dr_fields[static_cast<std::size_t>(file.dr_field_cursor)];
  const FieldDescription& description = *file.field_cursor;
  FieldCut cut{file, entry, description};
  entry.first_value = entry.value_end = file.value_nodes.size();
  entry.is_run = false;
  file.value_cursor = sentinel_node;
  const bool labels = description.labels != nullptr;
  const bool formats = description.formats != nullptr;
  if (formats) reset_format(file, description.formats);
  if (!labels && !formats) return cut_unformatted(cut, cursor, end);
  if (!labels) return cut_formatted(cut, cursor, end);
  std::int64_t count = 0;
  if (!count_labels(cut, count)) return false;
  if (!formats) return split_rows(cut, cursor, end);
  return parse_rows(cut, cursor, end, count, entry.entry_length, false);
}

bool cut_subfield(DdfFile& file, const char*& cursor, const char* end, char type, std::int64_t& width,
                  char delimiter, Cut& cut) {
  const bool binary = type == 'B';
  if (!(binary && width != 0)) file.pending_bit_count = 0;
  if (width > 0) return binary ? cut_bits(file, cursor, end, width, cut) : cut_fixed(cursor, width, cut);
  if (!binary) {
    char stop = delimiter != 0 ? delimiter : unit_terminator;
    return cut_delimited(cursor, end, stop, cut.bytes, cut.kept_terminator);
  }
  // A binary value that carries its length: one digit L, L digits of the
  // bit count, then the bits.
  const char* start = cursor;
  if (cursor >= end || !is_digit(*cursor)) return false;
  std::int64_t digits = *cursor++ - '0';
  if (cursor >= end || digits > end - cursor) return false;
  const std::string_view bit_count(cursor, static_cast<std::size_t>(digits));
  for (char c : bit_count)
    if (!is_digit(c)) return false;
  std::int64_t bits = bit_count_value(bit_count);
  cursor += digits;
  if (!cut_bits(file, cursor, end, bits, cut)) return false;
  file.pending_bit_count = 0;
  width = 1 + digits + bits;
  if (cut.in_scratch) {
    file.bit_scratch.insert(0, start, static_cast<std::size_t>(1 + digits));
    cut.bytes = file.bit_scratch;
  } else {
    cut.bytes = std::string_view(start, static_cast<std::size_t>(width));
  }
  return true;
}

bool cut_fixed(const char*& cursor, std::int64_t width, Cut& cut) {
  // Only the first width bytes decide; the text ahead ends at the next byte 0.
  for (std::int64_t i = 0; i < width; ++i) {
    char c = cursor[i];
    if (c == '\0') return false;
    if (c == field_terminator) {
      if (i + 1 < width) return false;
      cut.bytes = std::string_view(cursor, static_cast<std::size_t>(width - 1));
      cursor += width;
      cut.short_by_terminator = true;
      return true;
    }
  }
  cut.bytes = std::string_view(cursor, static_cast<std::size_t>(width));
  cursor += width;
  return true;
}

bool cut_delimited(const char*& cursor, const char* end, char delimiter, std::string_view& cut,
                   bool& kept_terminator) {
  // The search ends at the next byte 0; one follows the field area.
  for (const char* at = cursor; at <= end; ++at) {
    char c = *at;
    if (c == delimiter && c != '\0') {
      cut = std::string_view(cursor, static_cast<std::size_t>(at - cursor));
      cursor = at + 1;
      return true;
    }
    if (c == field_terminator) {
      cut = std::string_view(cursor, static_cast<std::size_t>(at - cursor) + 1);
      cursor = at + 1;
      kept_terminator = true;
      return true;
    }
    if (c == '\0') return false;
  }
  return false;
}

bool cut_bits(DdfFile& file, const char*& cursor, const char* end, std::int64_t& bits, Cut& cut) {
  const std::int64_t bytes = byte_count(bits);
  const std::int64_t pending = file.pending_bit_count;
  std::string& scratch = file.bit_scratch;
  auto source = [&](std::int64_t i) { return static_cast<unsigned char>(cursor[i]); };
  if (pending == 0) {
    if (bytes > end - cursor) return false;
    const std::int64_t r = bits % 8;
    if (r == 0) {
      // Whole bytes on a byte boundary: the value is the field's own bytes.
      cut.bytes = std::string_view(cursor, static_cast<std::size_t>(bytes));
      cursor += bytes;
      bits = bytes;
      return true;
    }
    scratch.assign(cursor, static_cast<std::size_t>(bytes));
    cursor += bytes;
    auto last = static_cast<unsigned char>(scratch.back());
    file.pending_bit_count = static_cast<std::int16_t>(8 - r);
    file.pending_bits = static_cast<unsigned char>(last << r);
    scratch.back() = static_cast<char>(last & static_cast<unsigned char>(0xFFu << (8 - r)));
  } else if (pending < bits) {
    const std::int64_t rest = bits - pending;
    const std::int64_t read = byte_count(rest);
    if (read > end - cursor) return false;
    scratch.assign(static_cast<std::size_t>(bytes), '\0');
    auto put_bit = [&](std::int64_t at, unsigned bit) {
      if (bit == 0) return;
      char& byte = scratch[static_cast<std::size_t>(at / 8)];
      byte = static_cast<char>(static_cast<unsigned char>(byte) | (0x80u >> (at % 8)));
    };
    for (std::int64_t k = 0; k < pending; ++k) put_bit(k, (file.pending_bits >> (7 - k)) & 1u);
    for (std::int64_t k = 0; k < rest; ++k) put_bit(pending + k, (source(k / 8) >> (7 - k % 8)) & 1u);
    std::int64_t r2 = rest % 8;
    if (r2 > 0) {
      file.pending_bit_count = static_cast<std::int16_t>(8 - r2);
      file.pending_bits = static_cast<unsigned char>(source(read - 1) << r2);
    } else {
      file.pending_bit_count = 0;
    }
    cursor += read;
  } else {
    auto mask = static_cast<unsigned char>(0xFFu << (8 - bits));
    scratch.assign(1, static_cast<char>(file.pending_bits & mask));
    file.pending_bits = static_cast<unsigned char>(file.pending_bits << bits);
    file.pending_bit_count = static_cast<std::int16_t>(pending - bits);
  }
  cut.bytes = scratch;
  cut.in_scratch = true;
  bits = bytes;
  return true;
}

}  // namespace detail

}  // namespace kelvador::iso8211
