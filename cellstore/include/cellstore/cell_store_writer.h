// cell_store_writer.h: appends cell records to the cell store through a
// large buffer of its own, so millions of cells cost few writes.
#ifndef KELVADOR_CELLSTORE_CELL_STORE_WRITER_H
#define KELVADOR_CELLSTORE_CELL_STORE_WRITER_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "cellstore/cell_record.h"

// Writes records to a stream it does not own; whatever is still buffered
// goes out when the writer goes.
class CellStoreWriter {
 public:
  explicit CellStoreWriter(std::FILE* store);
  ~CellStoreWriter();
  CellStoreWriter(const CellStoreWriter&) = delete;
  CellStoreWriter& operator=(const CellStoreWriter&) = delete;

  // Adds the record of one cell.
  void append(std::int16_t value) {
    if (pending_count_ == pending_.size()) flush();
    pending_[pending_count_++] = records_by_value_[static_cast<std::int32_t>(value) + 32768];
    ++records_;
  }
  // Hands the buffered records to the stream; errors stay on the stream.
  void flush();
  // Records appended so far.
  std::int64_t records() const { return records_; }

 private:
  std::FILE* store_;
  const CellRecord* records_by_value_ = cell_record_table();
  std::vector<CellRecord> pending_;
  std::size_t pending_count_ = 0;
  std::int64_t records_ = 0;
};

#endif
