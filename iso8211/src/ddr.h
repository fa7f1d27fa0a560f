// ddr.h: parsing and checking the data descriptive record.
// Private to iso8211/.
#ifndef KELVADOR_ISO8211_DDR_H
#define KELVADOR_ISO8211_DDR_H

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "ddf_records.h"

namespace kelvador::iso8211::detail {

// The decimal value of a tag that reads as a number, else -1.
std::int32_t tag_value(std::string_view tag);

// Whether a field of this tag is read whole, as text, and not parsed: the
// user application field, and data fields at level 1.
bool is_read_whole(const DdrLeader& leader, std::string_view tag);

// Rewinds the stream and releases what an earlier DDR left in the file.
bool prepare_ddr(std::FILE* stream);
bool prepare_ddr(DdfFile& file);

// Parses the DDR of file from the start of its stream: leader, directory
// and, in directory order, every field description.
bool parse_ddr(DdfFile& file);

// At levels 1 and 2: reserved tags first, rising, each once; no tag twice;
// the record identifier field present.
bool check_reserved_tags(const DdfFile& file);

}  // namespace kelvador::iso8211::detail

#endif
