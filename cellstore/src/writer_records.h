// writer_records.h: reads records the store's writer made, many at a time:
// each value is worked out without a branch, and a record counts as the
// writer's only when it is, to the byte, the record the writer makes of
// that value.
#ifndef KELVADOR_CELLSTORE_WRITER_RECORDS_H
#define KELVADOR_CELLSTORE_WRITER_RECORDS_H

#include <cstddef>
#include <cstdint>

// Reads count records that lie stride bytes apart, from records on, into
// values. True when each of them is the writer's record of its value in
// its first eight bytes (the ninth, the line feed, ends no word and
// starts none); otherwise the values are of no use. Every record needs its
// eight bytes in memory.
bool read_writer_records(const char* records, std::size_t stride, std::size_t count, std::int16_t* values);

// read_writer_records of one record.
bool read_writer_record(const char* record, std::int16_t& value);

#endif
