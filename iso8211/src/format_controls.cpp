#include "format_controls.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "characters.h"
#include "subfield_check.h"

namespace kelvador::iso8211 {

namespace detail {
namespace {

enum class State { item_expected, group_opened, after_item, in_width, after_comma };

// value = value * 10 + digit, refusing what does not fit 31 bits.
bool accumulate(std::int32_t& value, char digit) {
  const std::int64_t next = std::int64_t{value} * 10 + (digit - '0');
  if (next > std::numeric_limits<std::int32_t>::max()) return false;
  value = static_cast<std::int32_t>(next);
  return true;
}

// Builds a format tree one character of the format controls at a time. The
// current node is where the next item, repeat count, width or delimiter
// goes; the tree's back links lead from it to the group it belongs to.
class TreeBuilder {
 public:
  explicit TreeBuilder(FieldDescription& description) : description_(description) {
    current_ = new_node(nullptr);
    current_->repeat = 1;
    description_.formats = current_;
  }

  FormatNode* current() const { return current_; }

  // Takes the next character; false when a number does not fit.
  bool take(char c) {
    switch (state_) {
      case State::item_expected: return on_item_expected(c);
      case State::group_opened: return on_group_opened(c);
      case State::after_item:
        on_after_item(c);
        return true;
      case State::in_width: return on_in_width(c);
      case State::after_comma: return on_after_comma(c);
    }
    return true;
  }

 private:
  // Digits are the repeat of what follows; a letter or parenthesis opens it.
  bool on_item_expected(char c) {
    if (is_digit(c)) return accumulate(current_->repeat, c);
    if (is_letter(c)) {
      make_child(c);
      state_ = State::after_item;
    } else if (c == '(') {
      make_child(0);
      state_ = State::group_opened;
    }
    return true;
  }

  // Right after an opening parenthesis: digits are the repeat of the first
  // item; anything else gives the group a repeat of 1.
  bool on_group_opened(char c) {
    if (is_digit(c)) {
      state_ = State::item_expected;
      return accumulate(current_->repeat, c);
    }
    if (is_letter(c)) {
      current_->repeat = 1;
      make_child(c);
      state_ = State::after_item;
    } else if (c == '(') {
      current_->repeat = 1;
      make_child(0);
    }
    return true;
  }

  // After a type letter: a comma starts a sibling, a parenthesis a width or
  // delimiter, a closing parenthesis ends a group.
  void on_after_item(char c) {
    if (c == ',') {
      if (current_->child == nullptr) up_if_first_child();
      make_sibling();
      state_ = State::after_comma;
    } else if (c == '(') {
      state_ = State::in_width;
    } else if (c == ')') {
      close_group();
    }
  }

  // Inside the parentheses behind a type letter.
  bool on_in_width(char c) {
    if (is_digit(c)) return accumulate(current_->width, c);
    if (c == ')') {
      up_if_first_child();
      state_ = State::after_item;
    } else {
      current_->delimiter = c;
    }
    return true;
  }

  // After a comma: the sibling's letter, or its repeat count.
  bool on_after_comma(char c) {
    if (is_letter(c)) {
      current_->type = c;
      current_->repeat = 0;
      state_ = State::after_item;
    } else if (is_digit(c)) {
      state_ = State::item_expected;
      return accumulate(current_->repeat, c);
    } else if (c == ',') {
      current_->repeat = 1;
    }
    return true;
  }

  void make_child(char type) {
    FormatNode* node = new_node(current_);
    node->type = type;
    current_->child = node;
    current_ = node;
  }

  void make_sibling() {
    FormatNode* node = new_node(current_);
    current_->next = node;
    current_ = node;
  }

  // A missing back link counts as "not the child of its back node".
  void up_if_first_child() {
    if (current_->back != nullptr && current_->back->child == current_) current_ = current_->back;
  }

  // Walks back to the owner of the group a closing parenthesis ends; a
  // surplus one leaves the walk at the root.
  void close_group() {
    while (current_->back != nullptr) {
      current_ = current_->back;
      if (current_->next == nullptr && current_->child != nullptr && current_->child->repeat != 0) return;
    }
  }

  FormatNode* new_node(FormatNode* back) {
    description_.format_nodes.push_back(std::make_unique<FormatNode>());
    FormatNode* node = description_.format_nodes.back().get();
    node->back = back;
    return node;
  }

  FieldDescription& description_;
  FormatNode* current_ = nullptr;
  State state_ = State::item_expected;
};

// The text the format check reports for a node: I(6), A(,), B(16), R.
std::string node_text(const FormatNode& node) {
  std::string text;
  if (node.type != 0) text += node.type;
  if (node.delimiter == 0 && node.width == 0) return text;
  text += '(';
  if (node.delimiter != 0) {
    text += node.delimiter;
  } else {
    format_long(node.width, text);
  }
  text += ')';
  return text;
}

// The only subfield node of the tree, or null when it has more than one.
const FormatNode* only_leaf(const FieldDescription& description) {
  const FormatNode* leaf = nullptr;
  for (const auto& node : description.format_nodes) {
    if (node->child != nullptr) continue;
    if (leaf != nullptr) return nullptr;
    leaf = node.get();
  }
  return leaf;
}

void describe_nodes(FieldDescription& description) {
  const FormatNode* leaf = only_leaf(description);
  for (const auto& node : description.format_nodes) {
    node->text = node_text(*node);
    node->only_leaf = leaf;
  }
}

}  // namespace

bool parse_formats(DdfFile& file, FieldDescription& description, std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return true;
  const std::string_view rest = text.substr(start);
  if (rest.front() != '(' || rest.back() != ')') return false;
  TreeBuilder tree(description);
  for (char c : rest)
    if (!tree.take(c)) return false;
  describe_nodes(description);
  file.format_cursor = tree.current();
  return true;
}

}  // namespace detail

}  // namespace kelvador::iso8211
