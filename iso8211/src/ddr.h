// ddr.h: parsing and checking the data descriptive record.
// Private to iso8211/.
#ifndef KELVADOR_ISO8211_DDR_H
#define KELVADOR_ISO8211_DDR_H

#include <cstdio>

#include "ddf_records.h"

namespace ddf_internal {

// Rewinds the stream and releases what an earlier DDR left in the file.
bool prepare_ddr(std::FILE* stream);

// Parses the DDR of file from the start of its stream: leader, directory
// and, in directory order, every field description.
bool parse_ddr(DdfFile& file);

// At levels 1 and 2: reserved tags first, rising, each once; no tag twice;
// the record identifier field present.
bool check_reserved_tags(const DdfFile& file);

}  // namespace ddf_internal

#endif
