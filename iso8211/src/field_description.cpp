/*
 * Turns the text of one field description into a name, a chain of label groups or a list of array
 * extents, and formats, and finds descriptions by tag. parse_data_description drives the parsing:
 * it marks empty units, cuts the text at the terminators and passes each unit to its own parser.
 * The marks keep empty units and labels in their places and are turned back into empty or unset
 * values when stored. find_field works on the shared field_cursor, which it moves to the
 * description it finds.
 */
#include "field_description.h"

#include <memory>

#include "base/decimal_integer.h"
#include "characters.h"
#include "format_controls.h"
#include "small_copy.h"
#include "stream_read.h"
#include "subfield_cut.h"

namespace kelvador::iso8211 {

namespace detail {
namespace {

// An item of a numeric array descriptor fits ten places with its terminator.
constexpr std::size_t longest_dimension_item = 9;

bool is_empty_mark(std::string_view token) { return token.size() == 1 && token[0] == empty_mark; }

// Marks empty items of a label text: in front of a leading separator and
// after every separator that another one or the end follows.
std::string mark_empty_labels(std::string_view text) {
  // The text must not be empty, which parse_labels sees to. Writing ? for the mark, *A!!B becomes
  // ?*A!?!B.
  auto is_separator = [](char c) { return c == '!' || c == '*'; };
  std::string marked;
  if (is_separator(text.front())) marked += empty_mark;
  for (std::size_t i = 0; i < text.size(); ++i) {
    marked += text[i];
    if (is_separator(text[i]) && (i + 1 == text.size() || is_separator(text[i + 1]))) marked += empty_mark;
  }
  return marked;
}

LabelNode* new_label_node(FieldDescription& description, std::string_view item) {
  // The description owns the nodes through label_nodes, while next_label and next_group are plain
  // links. Growing the vector does not move the nodes, so those links stay valid.
  description.label_nodes.push_back(std::make_unique<LabelNode>());
  LabelNode* node = description.label_nodes.back().get();
  if (!is_empty_mark(item)) node->label = std::string(item);
  return node;
}

// Splits a group node's text at '!' into the group's labels.
void split_group(FieldDescription& description, LabelNode& group) {
  // The text is moved out because the group node itself takes the first label, while the cursor
  // still reads from the whole text. The other labels get nodes of their own, linked through
  // next_label.
  std::string text = std::move(*group.label);
  group.label.reset();
  std::string_view cursor = text;
  std::optional<std::string_view> item = next_token(cursor, "!");
  if (!item) return;
  if (!is_empty_mark(*item)) group.label = std::string(*item);
  LabelNode* tail = &group;
  while ((item = next_token(cursor, "!"))) {
    tail->next_label = new_label_node(description, *item);
    tail = tail->next_label;
  }
}

// One item of a numeric array descriptor, cut at a comma.
bool cut_dimension_item(const char*& cursor, const char* end, std::string_view& item) {
  bool kept_terminator = false;
  if (!cut_delimited(cursor, end, ',', item, kept_terminator)) return false;
  return item.size() <= longest_dimension_item;
}

}  // namespace

std::string mark_empty_units(std::string_view text) {
  std::string marked;
  marked.reserve(text.size() + 4);
  if (!text.empty() && (text[0] == field_terminator || text[0] == unit_terminator)) marked += empty_mark;
  for (std::size_t i = 0; i < text.size(); ++i) {
    marked += text[i];
    // A unit terminator that ends the text gets no mark after it, unlike a trailing separator in
    // mark_empty_labels.
    if (text[i] == unit_terminator && i + 1 < text.size() &&
        (text[i + 1] == unit_terminator || text[i + 1] == field_terminator))
      marked += empty_mark;
  }
  return marked;
}

bool parse_data_description(DdfFile& file, FieldDescription& description, std::string_view rest, bool elementary) {
  std::string marked = mark_empty_units(rest);
  std::string_view cursor = marked;
  std::optional<std::string_view> name = next_token(cursor, terminators);
  if (!name) return true;
  description.field_name = is_empty_mark(*name) ? std::string() : std::string(*name);
  std::optional<std::string_view> descriptor;
  // An elementary field has no descriptor unit; taking one here would swallow its formats.
  if (!elementary) descriptor = next_token(cursor, terminators);
  std::optional<std::string_view> formats = next_token(cursor, terminators);
  if (descriptor) {
    bool array = !description.field_controls.empty() && description.field_controls[0] == '2';
    // Even an array field may carry labels: a descriptor with anything but digits and commas goes
    // to parse_labels.
    if (array && is_dimension_list(*descriptor)) {
      if (!parse_dimensions(description, *descriptor)) return false;
    } else if (!is_empty_mark(*descriptor)) {
      parse_labels(description, *descriptor);
    }
  }
  if (formats && !is_empty_mark(*formats)) return parse_formats(file, description, *formats);
  return true;
}

bool is_dimension_list(std::string_view text) {
  for (char c : text)
    if (c != ',' && !is_digit(c)) return false;
  return true;
}

bool parse_dimensions(FieldDescription& description, std::string_view text) {
  std::string copy(text);
  // The list was cut out without its terminator; this one closes the last item and is dropped
  // again in the loop.
  copy += field_terminator;
  const char* cursor = copy.data();
  const char* end = copy.data() + copy.size();
  std::string_view item;
  if (!cut_dimension_item(cursor, end, item)) return false;
  // The first item is the number of dimensions and the extents follow: 2,3,4 gives a count of 2,
  // extents 3 and 4, and a first extent of 3. Items beyond the count are not looked at.
  description.dimension_count = base::decimal_int32(item);
  if (description.dimension_count < 2) return false;
  description.dimensions.emplace();
  for (std::int32_t i = 0; i < description.dimension_count; ++i) {
    if (!cut_dimension_item(cursor, end, item)) return false;
    if (!item.empty() && item.back() == field_terminator) item.remove_suffix(1);
    description.dimensions->push_back(DimensionNode{base::decimal_int32(item)});
  }
  description.first_extent = description.dimensions->front().extent;
  return true;
}

void parse_labels(FieldDescription& description, std::string_view text) {
  if (text.empty()) return;
  std::string marked = mark_empty_labels(text);
  LabelNode* root = new_label_node(description, {});
  // The empty item gave the root an empty label; the root only heads the chain of groups, so it is
  // left without one.
  root->label.reset();
  description.labels = root;
  LabelNode* tail = root;
  std::string_view cursor = marked;
  // Groups are chained first and split at their labels afterwards: A!B*C gives a group A, whose
  // next label is B, and then a group C. Groups marked empty have no label and are not split.
  while (std::optional<std::string_view> part = next_token(cursor, "*")) {
    tail->next_group = new_label_node(description, *part);
    tail = tail->next_group;
  }
  for (LabelNode* group = root->next_group; group != nullptr; group = group->next_group)
    if (group->label) split_group(description, *group);
}

bool find_field(DdfFile& file, std::string_view tag) {
  // The lookup runs for every value; the description in hand usually answers it.
  FieldDescription* cursor = file.field_cursor;
  // The shortcut holds only for the first description of a tag, the one tag_index would give; from
  // a repeated one the lookup moves to the first.
  if (cursor != nullptr && cursor->first_of_tag && equal_short(cursor->field_tag, tag)) return true;
  const auto found = file.tag_index.find(tag);
  // A miss leaves the cursor null, so the position held before the call is lost.
  file.field_cursor = found != file.tag_index.end() ? found->second : nullptr;
  return file.field_cursor != nullptr;
}

}  // namespace detail

}  // namespace kelvador::iso8211
