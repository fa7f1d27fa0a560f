/*
 * Builds ISO 8211 records as byte strings in memory and writes such strings to disk. A caller
 * first shapes field contents with description, units or the big-endian number functions, then
 * passes the fields to ddr or data_record. Both let build_directory lay out the directory and the
 * joined data, then put a 24-byte leader in front that repeats the sizes the directory used.
 * Nothing is shared between calls, so a finished record can be patched or joined to others before
 * write_file stores it.
 */
#include "ddf_writer.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace ddf_writer {
namespace {

// Counts decimal digits by repeated division; starting from 1 gives 0 one digit, so an empty field
// still gets a length of width 1.
int digits_for(std::size_t value) {
  int digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

// value right-justified with leading zeros in width digits; wider values
// are written whole, which makes a deliberately broken record.
std::string number(std::size_t value, int width) {
  std::string text = std::to_string(value);
  if (static_cast<int>(text.size()) < width) text.insert(0, static_cast<std::size_t>(width) - text.size(), '0');
  return text;
}

// Cuts or pads with blanks, since directory entries have no separators and are found by their
// width alone.
std::string fixed_tag(const std::string& tag, int tag_size) {
  std::string text = tag.substr(0, static_cast<std::size_t>(tag_size));
  text.resize(static_cast<std::size_t>(tag_size), ' ');
  return text;
}

struct Directory {
  std::string entries;
  std::string area;
  Layout layout;
};

// Sizes given as 0 become the smallest widths that fit, and the returned layout holds them for the
// leader. Fields of 5 and 120 bytes get length width 3 and position width 1: "005" "0", then "120"
// "5".
Directory build_directory(const std::vector<Field>& fields, Layout layout) {
  Directory out;
  std::size_t longest = 0;
  for (const Field& field : fields) {
    if (field.data.size() > longest) longest = field.data.size();
    out.area += field.data;
  }
  // Positions never decrease, so the last field's start is the largest one to fit; the test keeps
  // back() off an empty list.
  std::size_t last_position = out.area.size() - (fields.empty() ? 0 : fields.back().data.size());
  if (layout.length_size == 0) layout.length_size = digits_for(longest);
  if (layout.position_size == 0) layout.position_size = digits_for(last_position);
  std::size_t position = 0;
  for (const Field& field : fields) {
    out.entries += fixed_tag(field.tag, layout.tag_size);
    out.entries += number(field.data.size(), layout.length_size);
    out.entries += number(position, layout.position_size);
    position += field.data.size();
  }
  // Counted in entries, so that 24 plus its size is where the area begins.
  out.entries += field_terminator;
  out.layout = layout;
  return out;
}

// A record length the five digits of a leader cannot hold is written as 0,
// which tells a reader to work it out from the directory.
std::string record_length(std::size_t length) { return length > 99999 ? std::string("00000") : number(length, 5); }

// Each size must be a single digit, or the leader outgrows the 24 bytes counted in the base
// address.
std::string sizes(const Layout& layout) {
  return std::to_string(layout.length_size) + std::to_string(layout.position_size) + "0" +
         std::to_string(layout.tag_size);
}

}  // namespace

std::string ddr(const std::vector<Field>& fields, const DdrOptions& options) {
  Directory dir = build_directory(fields, options.layout);
  std::size_t base = 24 + dir.entries.size();
  std::string leader = record_length(base + dir.area.size());
  leader += options.level;
  leader += options.leader_id;
  leader += options.inline_code_ext;
  leader += options.version;
  leader += options.app_indicator;
  // substr cuts but does not pad: a shorter text would shift all later leader places.
  leader += options.field_control_length.substr(0, 2);
  leader += number(base, 5);
  leader += options.ext_charset.substr(0, 3);
  leader += sizes(dir.layout);
  return leader + dir.entries + dir.area;
}

// Blanks stand where ddr puts its descriptive options, keeping the later places equal.
std::string data_record(const std::vector<Field>& fields, const RecordOptions& options) {
  Directory dir = build_directory(fields, options.layout);
  std::size_t base = 24 + dir.entries.size();
  std::string leader = record_length(base + dir.area.size());
  leader += ' ';
  leader += options.leader_id;
  leader += "     ";
  leader += number(base, 5);
  leader += "   ";
  leader += sizes(dir.layout);
  return leader + dir.entries + dir.area;
}

std::string field_area(const std::vector<Field>& fields) {
  std::string area;
  for (const Field& field : fields) area += field.data;
  return area;
}

std::string description(std::string_view controls, std::string_view name, std::string_view labels,
                        std::string_view formats) {
  std::string text(controls);
  text += name;
  text += unit_terminator;
  text += labels;
  text += unit_terminator;
  text += formats;
  text += field_terminator;
  return text;
}

// Terminators stand only between values, so an empty list and one empty value both give a lone
// field terminator.
std::string units(const std::vector<std::string>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += unit_terminator;
    text += values[i];
  }
  text += field_terminator;
  return text;
}

// Keeps the low 16 bits, high byte first: -2 gives FF FE, and 40000 and -25536 both give 9C 40.
std::string int16_be(int value) {
  auto bits = static_cast<unsigned>(value) & 0xFFFFu;
  return {static_cast<char>(bits >> 8), static_cast<char>(bits & 0xFFu)};
}

std::string int32_be(long value) {
  auto bits = static_cast<unsigned long>(value) & 0xFFFFFFFFul;
  return {static_cast<char>((bits >> 24) & 0xFFu), static_cast<char>((bits >> 16) & 0xFFu),
          static_cast<char>((bits >> 8) & 0xFFu), static_cast<char>(bits & 0xFFu)};
}

// Passes on the bit pattern, not the rounded number: 1.0f gives 3F 80 00 00.
std::string float32_be(float value) {
  return int32_be(static_cast<long>(std::bit_cast<std::uint32_t>(value)));
}

void patch(std::string& text, std::size_t pos, std::string_view bytes) {
  // Without this, replace would throw for a pos beyond the end; "AB" patched at 4 with "X" becomes
  // "AB  X".
  if (pos + bytes.size() > text.size()) text.resize(pos + bytes.size(), ' ');
  text.replace(pos, bytes.size(), bytes);
}

void write_file(const std::string& path, const std::string& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) throw std::runtime_error("cannot create " + path);
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // fclose comes first in the test so the file is closed even after a short write; buffered bytes
  // may fail only then.
  if (std::fclose(file) != 0 || !written) throw std::runtime_error("cannot write " + path);
}

}  // namespace ddf_writer
