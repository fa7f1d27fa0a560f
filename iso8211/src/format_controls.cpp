#include "format_controls.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "subfield_check.h"

namespace ddf_internal {
namespace {

enum class State { item_expected, group_opened, after_item, in_width, after_comma };

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// value = value * 10 + digit, refusing what does not fit 31 bits.
bool accumulate(std::int32_t& value, char digit) {
  std::int64_t next = std::int64_t{value} * 10 + (digit - '0');
  if (next > std::numeric_limits<std::int32_t>::max()) return false;
  value = static_cast<std::int32_t>(next);
  return true;
}

class TreeBuilder {
 public:
  explicit TreeBuilder(FieldDescription& description) : description_(description) {
    current_ = new_node(nullptr);
    current_->repeat = 1;
    description_.formats = current_;
  }

  FormatNode* current() const { return current_; }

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

 private:
  FormatNode* new_node(FormatNode* back) {
    description_.format_nodes.push_back(std::make_unique<FormatNode>());
    FormatNode* node = description_.format_nodes.back().get();
    node->back = back;
    return node;
  }

  FieldDescription& description_;
  FormatNode* current_ = nullptr;
};

// The text the format check reports for a node: I(6), A(,), B(16), R.
void describe_nodes(FieldDescription& description) {
  for (const auto& node : description.format_nodes) {
    std::string text;
    if (node->type != 0) text += node->type;
    if (node->delimiter != 0 || node->width != 0) {
      text += '(';
      if (node->delimiter != 0) {
        text += node->delimiter;
      } else {
        format_long(node->width, text);
      }
      text += ')';
    }
    node->text = std::move(text);
  }
  const FormatNode* leaf = nullptr;
  for (const auto& node : description.format_nodes) {
    if (node->child != nullptr) continue;
    if (leaf != nullptr) return;
    leaf = node.get();
  }
  for (const auto& node : description.format_nodes) node->only_leaf = leaf;
}

}  // namespace

bool parse_formats(DdfFile& file, FieldDescription& description, std::string_view text) {
  std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return true;
  std::string_view rest = text.substr(start);
  if (rest.front() != '(' || rest.back() != ')') return false;
  TreeBuilder tree(description);
  State state = State::item_expected;
  for (char c : rest) {
    FormatNode& node = *tree.current();
    switch (state) {
      case State::item_expected:
        if (is_digit(c)) {
          if (!accumulate(node.repeat, c)) return false;
        } else if (is_letter(c)) {
          tree.make_child(c);
          state = State::after_item;
        } else if (c == '(') {
          tree.make_child(0);
          state = State::group_opened;
        }
        break;
      case State::group_opened:
        if (is_digit(c)) {
          if (!accumulate(node.repeat, c)) return false;
          state = State::item_expected;
        } else if (is_letter(c)) {
          node.repeat = 1;
          tree.make_child(c);
          state = State::after_item;
        } else if (c == '(') {
          node.repeat = 1;
          tree.make_child(0);
        }
        break;
      case State::after_item:
        if (c == ',') {
          if (node.child == nullptr) tree.up_if_first_child();
          tree.make_sibling();
          state = State::after_comma;
        } else if (c == '(') {
          state = State::in_width;
        } else if (c == ')') {
          tree.close_group();
        }
        break;
      case State::in_width:
        if (is_digit(c)) {
          if (!accumulate(node.width, c)) return false;
        } else if (c == ')') {
          tree.up_if_first_child();
          state = State::after_item;
        } else {
          node.delimiter = c;
        }
        break;
      case State::after_comma:
        if (is_letter(c)) {
          node.type = c;
          node.repeat = 0;
          state = State::after_item;
        } else if (is_digit(c)) {
          if (!accumulate(node.repeat, c)) return false;
          state = State::item_expected;
        } else if (c == ',') {
          node.repeat = 1;
        }
        break;
    }
  }
  describe_nodes(description);
  file.format_cursor = tree.current();
  return true;
}

}  // namespace ddf_internal
