// file_table.h: the table of open files and the current file.
// Private to iso8211/.
#ifndef KELVADOR_ISO8211_FILE_TABLE_H
#define KELVADOR_ISO8211_FILE_TABLE_H

#include <cstdint>
#include <cstdio>

#include "ddf_records.h"

namespace kelvador::iso8211::detail {

// Makes the open file of stream the current file; false (and no current
// file) when no open file has that stream.
bool ddf_select(std::FILE* stream);

// The file of the last successful ddf_select, or null.
extern DdfFile* current;

// The current file; only valid after a successful ddf_select.
inline DdfFile& current_file() { return *current; }

// Puts the stream of file back at its start, keeping its error flag;
// false (and file.seek_failed) when the system fails the seek.
bool seek_to_start(DdfFile& file);

// After a record: looks at the next byte and sets status to DDF_FILE_END
// at the end of the file or on byte 26 or '^', which stays unread.
bool probe_end(std::FILE* stream, std::int16_t& status);

}  // namespace kelvador::iso8211::detail

#endif
