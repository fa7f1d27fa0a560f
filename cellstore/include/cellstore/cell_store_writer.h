// cell_store_writer.h: writes cell records into the cell store through a
// large buffer of its own, so millions of cells cost few writes.
#ifndef KELVADOR_CELLSTORE_CELL_STORE_WRITER_H
#define KELVADOR_CELLSTORE_CELL_STORE_WRITER_H

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

#include "cellstore/cell_record.h"

namespace kelvador::cellstore {

// Writes records from the start of a file it does not own, over whatever
// the file held (the owner cuts it to bytes_written() afterwards), and
// knows exactly how many bytes reached it. Whatever is still buffered goes
// out when the writer goes.
class CellStoreWriter {
 public:
  explicit CellStoreWriter(int descriptor);
  ~CellStoreWriter();
  CellStoreWriter(const CellStoreWriter&) = delete;
  CellStoreWriter& operator=(const CellStoreWriter&) = delete;

  // Adds the records of count cells; value_of(i) gives cell i. The loop
  // keeps its counts in locals, so the records it copies cannot make it
  // reload them. Each record is copied as 16 bytes, in two moves, whose
  // last seven the next record covers (or that stay behind the records
  // written out).
  template <typename ValueOf>
  void append_all(std::size_t count, ValueOf value_of) {
    const char* records = record_of_zero_;
    for (std::size_t done = 0; done < count;) {
      if (pending_count_ == records_per_write) flush();
      const std::size_t room = std::min(count - done, records_per_write - pending_count_);
      char* out = reinterpret_cast<char*>(pending_.get() + pending_count_);
      for (std::size_t i = 0; i < room; ++i) {
        const std::int32_t value = value_of(done + i);
        std::memcpy(out + i * cell_record_length, records + value * static_cast<std::ptrdiff_t>(cell_record_length),
                    cell_record_length + cell_record_overhang);
      }
      pending_count_ += room;
      records_ += static_cast<std::int64_t>(room);
      done += room;
    }
  }
  // Adds the records of count 16-bit cells, two bytes each, most
  // significant first, and gives back how many of them are at or below
  // low_mark.
  std::int64_t append_big_endian(const unsigned char* bytes, std::size_t count, std::int16_t low_mark);
  // Writes the buffered records. After a failed write nothing more is
  // written, so the file holds a prefix of the records.
  void flush();
  // Records appended so far.
  std::int64_t records() const { return records_; }
  // Bytes that reached the file.
  std::int64_t bytes_written() const { return written_; }
  // The system's error number of the first failed write, or 0.
  int error() const { return error_; }

 private:
  int descriptor_;
  std::int64_t written_ = 0;
  int error_ = 0;
  static constexpr std::size_t records_per_write = std::size_t{1} << 17;

  // The record of the value 0 in cell_record_bytes.
  const char* record_of_zero_ = cell_record_bytes() + std::size_t{32768} * cell_record_length;
  // Left uninitialised: only the records appended are ever written out.
  // One record more, for the last copy's overhang.
  std::unique_ptr<CellRecord[]> pending_ = std::make_unique_for_overwrite<CellRecord[]>(records_per_write + 1);
  std::size_t pending_count_ = 0;
  std::int64_t records_ = 0;
};

}  // namespace kelvador::cellstore

#endif
