// directory.h: the parts of a record's leader and directory that the data
// descriptive record and the data records share. Private to iso8211/.
#ifndef KELVADOR_ISO8211_DIRECTORY_H
#define KELVADOR_ISO8211_DIRECTORY_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "ddf_records.h"
#include "stream_read.h"

namespace kelvador::iso8211::detail {

// Leader positions 0 to 4: the record length, 0 or more.
bool read_record_length(std::FILE* stream, std::int32_t& record_length);

// Leader positions 12 to 23, each checked as soon as it is read: a base
// address of 0 or more, sizes of 1 to 9 for lengths and positions and of
// 1 to 7 for tags.
bool read_leader_tail(std::FILE* stream, LeaderTail& tail);

// Where one directory entry goes.
struct EntryPlaces {
  std::string& tag;
  std::int32_t& length;
  std::int32_t& position;
};

// Reads the entries of a directory after the leader while fewer than
// field_area_base - 25 bytes have been consumed (compared before each
// entry, so a length that is not a multiple of the entry size reads one
// entry more than fits). new_entry() makes room for the next entry and
// gives back its places; a failed read leaves that entry as far as it got.
template <typename NewEntry>
bool read_directory(std::FILE* stream, const LeaderTail& tail, NewEntry new_entry) {
  const std::int64_t directory_bytes = std::int64_t{tail.field_area_base} - 25;
  std::int64_t consumed = 0;
  while (consumed < directory_bytes) {
    EntryPlaces entry = new_entry();
    if (!read_text(stream, entry.tag, tail.tag_size)) return false;
    if (!read_number(stream, tail.length_size, entry.length) || entry.length < 0) return false;
    if (!read_number(stream, tail.position_size, entry.position) || entry.position < 0) return false;
    consumed += tail.tag_size + tail.length_size + tail.position_size;
  }
  return true;
}

}  // namespace kelvador::iso8211::detail

#endif
