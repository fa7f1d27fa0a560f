// data_record.h: reading one data record and cutting all its fields.
// Private to iso8211/.
#ifndef KELVADOR_ISO8211_DATA_RECORD_H
#define KELVADOR_ISO8211_DATA_RECORD_H

#include <cstdio>

#include "ddf_records.h"

namespace kelvador::iso8211::detail {

// Reads the next data record of file (leader and directory unless an
// earlier record announced their reuse) and parses every field.
bool read_record(DdfFile& file);

// Releases the record in hand and makes room for the next one.
bool begin_record(std::FILE* stream);
bool begin_record(DdfFile& file);

// Releases the values of the record in hand and, unless its leader is
// reused, the leader and the directory entries too.
bool release_record(std::FILE* stream);
void release_record(DdfFile& file);

// At levels 1 and 2: the record identifier field first, then the entries
// in the order of their descriptions.
bool check_entry_order(const DdfFile& file);

}  // namespace kelvador::iso8211::detail

#endif
