// ddf_records.h: the records the reading library keeps for each open file.
// Private to iso8211/.
#ifndef KELVADOR_ISO8211_DDF_RECORDS_H
#define KELVADOR_ISO8211_DDF_RECORDS_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kelvador::iso8211::detail {

// "No node" for the index cursors below; the sentinel of a list is -1.
inline constexpr std::ptrdiff_t no_node = -2;
inline constexpr std::ptrdiff_t sentinel_node = -1;

// Leader positions 12 to 23, the same in the DDR and in data records:
// where the field area starts and the sizes of a directory entry's parts.
struct LeaderTail {
  std::int32_t field_area_base = 0;
  std::string ext_charset;
  std::int32_t length_size = 0;
  std::int32_t position_size = 0;
  std::int32_t reserved_digit = 0;
  char reserved_char = '0';  // position 22 as the file has it
  std::int32_t tag_size = 0;
};

// The 24-character leader of the data descriptive record.
struct DdrLeader {
  std::int32_t record_length = 0;
  std::int32_t interchange_level = 0;
  char leader_id = 0;
  char inline_code_ext = 0;
  char version = 0;
  char app_indicator = 0;
  std::int32_t field_control_length = 0;
  LeaderTail tail;
};

// One dimension of a numeric array descriptor.
struct DimensionNode {
  std::int32_t extent = 0;
};

// A node of a label tree: the root, a group node or a further label of a group.
struct LabelNode {
  std::optional<std::string> label;  // empty optional: an empty label
  LabelNode* next_label = nullptr;
  LabelNode* next_group = nullptr;
};

// A node of a format tree.
struct FormatNode {
  std::int32_t repeat = 0;
  char type = 0;
  std::int32_t width = 0;
  char delimiter = 0;
  FormatNode* child = nullptr;
  FormatNode* next = nullptr;
  FormatNode* back = nullptr;
  std::string text;  // type, width or delimiter as the format check reports them
  // In a tree with a single subfield node, that node: the walk can give out
  // nothing else.
  const FormatNode* only_leaf = nullptr;
};

// Where the label of one label group stands. A cursor whose turn is not
// its odometer's stands on its first label: a new field starts every
// cursor over by starting a new turn, without touching them.
struct GroupCursor {
  LabelNode* first = nullptr;
  LabelNode* current = nullptr;
  std::uint64_t turn = 0;
};

// The label odometer of a description: one cursor per label group, the
// first group fastest. Groups of a single label never move, so a step
// passes over them; the spelled label's length is kept as the cursors move
// and its text is spelled out only when asked for.
struct LabelOdometer {
  bool prepared = false;
  std::vector<GroupCursor> cursors;
  std::vector<std::size_t> movable;        // cursors of groups of two labels or more
  std::vector<std::int64_t> group_sizes;   // labels in each movable group
  std::size_t first_length = 0;            // the label's length with every cursor on its first
  std::uint64_t turn = 1;
  std::size_t length = 0;
  std::string text;
  bool text_stale = true;
};

// The description of one kind of field, from the DDR.
struct FieldDescription {
  std::string field_tag;
  std::int32_t field_length = -1;
  std::int32_t field_position = -1;
  std::string field_controls;
  std::optional<std::string> field_name;
  std::int32_t dimension_count = 0;
  std::optional<std::vector<DimensionNode>> dimensions;
  std::int32_t first_extent = 0;
  LabelNode* labels = nullptr;
  FormatNode* formats = nullptr;
  // The labels' odometer while this description's values are handed out.
  LabelOdometer odometer;
  // Owners of the tree nodes; the links above point into them.
  std::vector<std::unique_ptr<LabelNode>> label_nodes;
  std::vector<std::unique_ptr<FormatNode>> format_nodes;
  // True for the first description of its tag, the one a lookup finds.
  bool first_of_tag = true;
  // The field's bytes as the DDR holds them, controls included.
  std::string spelled;
};

// The leader of the data record in hand.
struct DrLeader {
  std::int64_t record_length = 0;
  char interchange_level = ' ';
  char leader_id = ' ';
  std::string reserved_text;
  LeaderTail tail;
};

// One value cut from a field: where its bytes are, in eight bytes. The
// nodes of a record's values live in one array of the file (value_nodes),
// field after field and row after row: the rows of a field follow one
// another, so delivery needs no row links, and the format that cut a value
// is found again by walking the format tree as the cut did. A value's bytes
// are the field area's own, unless the cut changed them (bit-packed binary
// values): those are kept in value_bytes.
struct ValueNode {
  std::uint32_t offset = 0;  // in field_area, or in value_bytes when moved
  std::uint32_t length_and_place = 0;

  static constexpr std::uint32_t moved_bit = 0x80000000u;

  std::uint32_t length() const { return length_and_place & ~moved_bit; }
  bool moved() const { return (length_and_place & moved_bit) != 0; }
};

// One directory entry of the data record in hand, with its parsed values.
// A field whose format is one fixed-width binary subfield of whole bytes,
// repeated, keeps its values as one run, each as long as the others and
// back to back in the field area, with no node per value.
struct FieldEntry {
  std::string entry_tag;
  std::int32_t entry_length = 0;
  std::int32_t entry_position = 0;
  std::int32_t data_dimension_count = 0;
  std::optional<std::vector<DimensionNode>> data_dimensions;
  // The values are indices first_value .. value_end - 1: of value_nodes, or
  // of the run (from 0).
  std::size_t first_value = 0;
  std::size_t value_end = 0;
  bool is_run = false;
  std::size_t run_offset = 0;  // in field_area
  std::uint32_t run_length = 0;
  const FieldDescription* description = nullptr;  // the one the values were cut by
};

// Remaining repetitions of an open format group.
struct CountEntry {
  std::int32_t count = 0;
};

// Where the delivery of a field's values stands.
enum class SubfieldPhase : std::int16_t {
  none = 0,           // before the first record (counts as field_done)
  field_entered = 1,  // the next value is the field's first
  dimensions = 2,     // the array descriptor carried in the data is going out
  values = 3,         // the field's values are going out
  field_done = 4,     // the field's last value is out
};

// Hashes tags of any string kind, so lookups need no copy of the tag.
struct TagHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view tag) const { return std::hash<std::string_view>{}(tag); }
};

// What the writing mode holds for a file opened for writing (write_state.h).
struct WriteState;

// The state of one open ISO 8211 file.
struct DdfFile {
  std::FILE* stream = nullptr;
  // The buffer of a stream opened for reading, larger than the stream's
  // own; it outlives the stream, which ddf_close closes before the file
  // goes.
  std::unique_ptr<char[]> read_buffer;
  // 'r' for reading, 'w' for a file opened for writing.
  char mode = 'r';
  // The system failed a seek of the stream (its reads keep their own
  // error flag: the stream is never rewound, which would clear it), or
  // refused memory that reading the file needed.
  bool seek_failed = false;
  bool memory_refused = false;
  // The last data record read announced a field area beyond the largest
  // the library reads.
  bool record_too_large = false;
  // The system failed a write, flush or cut of a file opened for writing.
  bool write_failed = false;
  // What the writing mode holds; null in read mode.
  std::shared_ptr<WriteState> writing;
  // Index 0 is the sentinel description; empty before the first DDR.
  std::vector<std::unique_ptr<FieldDescription>> field_list;
  // The first description of every tag, the one a lookup finds.
  std::unordered_map<std::string, FieldDescription*, TagHash, std::equal_to<>> tag_index;
  std::unique_ptr<DdrLeader> ddr_leader;
  // Index 0 is the sentinel entry; dr_fields_exist is false before the
  // first record and after its release.
  std::vector<FieldEntry> dr_fields;
  bool dr_fields_exist = false;
  // The odometer of the field in hand, when its description has labels.
  LabelOdometer* group_cursors = nullptr;
  bool group_cursors_exist = false;
  std::unique_ptr<DrLeader> dr_leader;
  std::vector<CountEntry> count_stack;
  FieldDescription* field_cursor = nullptr;
  std::ptrdiff_t dimension_cursor = no_node;  // into the entry's data_dimensions
  std::ptrdiff_t dr_field_cursor = no_node;   // into dr_fields
  std::ptrdiff_t value_cursor = no_node;      // into value_nodes
  const FormatNode* format_cursor = nullptr;
  const FormatNode* format_restart = nullptr;
  std::int32_t leader_reuse = 0;
  std::int16_t pending_bit_count = 0;
  unsigned char pending_bits = 0;
  SubfieldPhase subfield_phase = SubfieldPhase::none;

  // Values of the record in hand.
  std::string value_bytes;
  std::vector<ValueNode> value_nodes;
  // The field area of the record in hand, followed by a byte 0; it holds
  // the bytes of most values until the next record is read.
  std::string field_area;
  // Where a cut builds bits that do not stand as they are in the field area.
  std::string bit_scratch;
  // The value ddf_read_values hands out when it hands out one alone.
  std::string single_value;
  // Set by the first ddf_read_ddr and the first ddf_read_subfield.
  bool ddr_requested = false;
  bool subfield_requested = false;
};

// Where the bytes of one value are, and how many.
struct ValueBytes {
  const char* data = nullptr;
  std::size_t length = 0;
};

// The bytes of value index of entry (an index between its first_value and
// value_end).
inline ValueBytes value_bytes_of(const DdfFile& file, const FieldEntry& entry, std::size_t index) {
  if (entry.is_run) return {file.field_area.data() + entry.run_offset + index * entry.run_length, entry.run_length};
  const ValueNode& node = file.value_nodes[index];
  const char* base = node.moved() ? file.value_bytes.data() : file.field_area.data();
  return {base + node.offset, node.length()};
}

}  // namespace kelvador::iso8211::detail

#endif
