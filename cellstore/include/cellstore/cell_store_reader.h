// cell_store_reader.h: reads the cells of the store back as the profiles
// need them, column by column, in strips of columns: one read per row and
// strip instead of a seek and a read per cell, in bounded memory.
#ifndef KELVADOR_CELLSTORE_CELL_STORE_READER_H
#define KELVADOR_CELLSTORE_CELL_STORE_READER_H

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace kelvador::cellstore {

// The most the cells of a strip take; the columns of a strip follow from it.
inline constexpr std::size_t default_strip_bytes = std::size_t{4} << 20;

class CellStoreReader {
 public:
  // store: the cell store, open for reading; rows and columns: the grid
  // whose cells it holds, row-major, raster row 1 first. strip_columns: the
  // columns of a strip; 0 takes as many as default_strip_bytes hold.
  CellStoreReader(std::FILE* store, std::int32_t rows, std::int64_t columns, std::int64_t strip_columns = 0);

  // The byte position of the record of raster row and column (from 1).
  std::int64_t position(std::int32_t row, std::int64_t column) const;

  // The cell of raster row and column: the word that stands at its record's
  // position (blanks and line ends skipped, at most 7 characters), as a
  // 16-bit decimal integer. False when the store ends before the word.
  bool read_cell(std::int32_t row, std::int64_t column, std::int16_t& value);

  // A cell the store ends before, in column_cells.
  static constexpr std::int32_t missing = INT32_MIN;

  // The cells of a column of the grid, raster row 1 first, as read_cell
  // reads them: each a 16-bit value, or missing. Valid until the next call.
  const std::int32_t* column_cells(std::int64_t column);

  // True once a read of the store has failed: the cells it should have
  // given may stand as missing.
  bool read_failed() const { return read_failed_; }

 private:
  void load_strip(std::int64_t column);
  std::int32_t read_record(const char* record, std::int64_t position) const;
  bool read_word_at(std::int64_t position, std::int16_t& value) const;

  void read_row_band(std::int32_t first_row, std::int32_t band_rows);

  int descriptor_;
  std::int64_t store_size_ = 0;
  std::int32_t rows_;
  std::int64_t columns_;
  std::int64_t strip_columns_ = 1;
  std::int64_t strip_first_ = 0;  // first column of the strip in hand; 0: none
  std::int64_t strip_width_ = 0;  // its columns
  std::vector<std::int32_t> cells_;  // column after column, rows_ cells each
  std::vector<char> band_;           // the records of a band of rows of the strip
  mutable bool read_failed_ = false;
};

}  // namespace kelvador::cellstore

#endif
