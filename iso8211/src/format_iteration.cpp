#include "format_iteration.h"

namespace kelvador::iso8211 {

namespace detail {
namespace {

enum class Climb { restart_reached, owner_found, dead_end };

// Goes down to the first subfield of node, entering every group on the way.
const FormatNode* descend(DdfFile& file, const FormatNode* node) {
  while (node->child != nullptr) {
    push_count(file, node->repeat);
    node = node->child;
  }
  return node;
}

// Walks back over earlier siblings to the owner of node's group: the first
// node on the way with a positive repeat whose next is not the node just
// left. The restart node is tested before each step.
Climb climb(const DdfFile& file, const FormatNode*& node) {
  for (;;) {
    if (node == file.format_restart) return Climb::restart_reached;
    const FormatNode* left = node;
    node = node->back;
    if (node == nullptr) return Climb::dead_end;
    if (node->repeat > 0 && node->next != left) return Climb::owner_found;
  }
}

// The whole list is used: the walk starts over at the last parenthesised
// group among the root's children, or at the root when there is none.
const FormatNode* reversion_target(const FormatNode* root) {
  const FormatNode* last = root->child;
  if (last == nullptr) return root;
  while (last->next != nullptr) last = last->next;
  for (const FormatNode* node = last; node != nullptr && node != root; node = node->back)
    if (node->child != nullptr && node->child->repeat != 0) return node;
  return root;
}

// From the last node up to the owner of its group, and on to the next
// subfield: the group runs again while its count lasts, then the walk goes
// on behind it or climbs further. Null when the walk cannot go on.
const FormatNode* climb_to_next(DdfFile& file, const FormatNode* node) {
  // Climbing only ever moves up the tree, so this ends.
  for (;;) {
    const Climb step = climb(file, node);
    if (step == Climb::dead_end) return nullptr;
    if (step == Climb::restart_reached) {
      if (node->back == nullptr) {
        node = reversion_target(node);
        file.format_restart = node;
      }
      return descend(file, node);
    }
    if (file.count_stack.empty()) return nullptr;
    // A count at 0 or below after the decrease has run out, so a group of
    // repeat 0 cannot hold the walk.
    if (--file.count_stack.back().count > 0) return descend(file, node->child);
    std::int32_t spent = 0;
    pop_count(file, spent);
    if (node->next != nullptr) return descend(file, node->next);
  }
}

// The node of the next subfield, or null when the walk cannot go on.
const FormatNode* next_subfield_node(DdfFile& file) {
  const FormatNode* node = file.format_cursor;
  if (node == nullptr || file.format_restart == nullptr) return nullptr;
  // A tree of one subfield gives out that subfield every time, whatever the
  // counts; the walk below would end on it too.
  if (node->only_leaf != nullptr) return node->only_leaf;
  if (node->back == nullptr) file.count_stack.clear();
  if (node->next != nullptr || node == file.format_restart) {
    if (node != file.format_restart) node = node->next;
    return descend(file, node);
  }
  return climb_to_next(file, node);
}

}  // namespace

void reset_format(DdfFile& file, const FormatNode* root) {
  file.format_cursor = root;
  file.format_restart = root;
}

bool next_format(DdfFile& file, char& type, std::int32_t& width, char& delimiter) {
  const FormatNode* node = next_subfield_node(file);
  if (node == nullptr) return false;
  file.format_cursor = node;
  type = node->type;
  width = node->width;
  delimiter = node->delimiter;
  return true;
}

void push_count(DdfFile& file, std::int32_t count) { file.count_stack.push_back(CountEntry{count}); }

bool pop_count(DdfFile& file, std::int32_t& count) {
  if (file.count_stack.empty()) return false;
  count = file.count_stack.back().count;
  file.count_stack.pop_back();
  return true;
}

}  // namespace detail

}  // namespace kelvador::iso8211
