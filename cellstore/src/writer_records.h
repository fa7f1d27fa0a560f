// writer_records.h: reads records the store's writer made, many at a time:
// each value is worked out without a branch, and a record counts as the
// writer's only when it is, to the byte, the record the writer makes of
// that value.
#ifndef KELVADOR_CELLSTORE_WRITER_RECORDS_H
#define KELVADOR_CELLSTORE_WRITER_RECORDS_H

#include <cstddef>
#include <cstdint>

namespace kelvador::cellstore::detail {

// A band of rows of records and where their values go: the records of a
// row one after the other, row_bytes from a record to the one below it;
// the values column by column, column_stride from one column to the next.
struct RecordBand {
  const char* records = nullptr;
  std::size_t row_bytes = 0;
  std::size_t rows = 0;
  std::int16_t* values = nullptr;
  std::size_t column_stride = 0;
};

// Reads the band's columns from the first on as long as each record of a
// column is the writer's record of its value in its first eight bytes
// (the ninth, the line feed, ends no word and starts none), and gives the
// number of columns read so; the values of the column after them are of
// no use. Every record needs its eight bytes in memory. Four records at a
// time in vector registers where the machine has them (SSE2), else as
// read_writer_columns_portable.
std::size_t read_writer_columns(const RecordBand& band, std::size_t columns);

// read_writer_columns in plain C++, one record after the other.
std::size_t read_writer_columns_portable(const RecordBand& band, std::size_t columns);

// One record, as read_writer_columns reads it: true when it is the
// writer's record of value.
bool read_writer_record(const char* record, std::int16_t& value);

}  // namespace kelvador::cellstore::detail

#endif
