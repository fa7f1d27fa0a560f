// format_iteration.h: walking a format tree, one subfield at a time.
// Private to iso8211/.
#ifndef KELVADOR_ISO8211_FORMAT_ITERATION_H
#define KELVADOR_ISO8211_FORMAT_ITERATION_H

#include <cstdint>

#include "ddf_records.h"

namespace kelvador::iso8211::detail {

// Starts the walk over at the root of the tree.
void reset_format(DdfFile& file, const FormatNode* root);

// Type, width and delimiter of the next subfield, repeating groups and
// starting over (at the last parenthesised group) when the list is used up.
bool next_format(DdfFile& file, char& type, std::int32_t& width, char& delimiter);

// Pushes the remaining repetitions of a group that the walk enters.
void push_count(DdfFile& file, std::int32_t count);

// Pops the top count; false when the stack is empty.
bool pop_count(DdfFile& file, std::int32_t& count);

}  // namespace kelvador::iso8211::detail

#endif
