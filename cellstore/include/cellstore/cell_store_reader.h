// cell_store_reader.h: reads the cells of the store back as the profiles
// need them, column by column, in strips of columns: one read per row and
// strip (per band of rows when a strip is as wide as the grid) instead of a
// seek and a read per cell, in bounded memory. While the profiles take the
// cells of one strip, a second thread reads the next.
#ifndef KELVADOR_CELLSTORE_CELL_STORE_READER_H
#define KELVADOR_CELLSTORE_CELL_STORE_READER_H

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace kelvador::cellstore {

// The most the cells of a strip and the records of one band take; the
// columns of a strip follow from it. Two strips are in memory at most:
// the one in hand and the next one, read ahead.
inline constexpr std::size_t default_strip_bytes = std::size_t{4} << 20;

class CellStoreReader {
 public:
  // store: the cell store, open for reading; rows and columns: the grid
  // whose cells it holds, row-major, raster row 1 first. strip_columns: the
  // columns of a strip; 0 takes as many as default_strip_bytes hold.
  CellStoreReader(std::FILE* store, std::int32_t rows, std::int64_t columns, std::int64_t strip_columns = 0);
  // Waits for the strip being read ahead.
  ~CellStoreReader();
  CellStoreReader(const CellStoreReader&) = delete;
  CellStoreReader& operator=(const CellStoreReader&) = delete;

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

  // The cells of a column as 16-bit values, raster row 1 first, with the
  // southernmost row whose cell is missing (0: none); a missing cell stands
  // as 0. Valid until the next call.
  const std::int16_t* column_values(std::int64_t column, std::int32_t& southernmost_missing);

  // True once a read of the store has failed: the cells it should have
  // given may stand as missing. A strip read ahead counts once it is taken.
  bool read_failed() const { return read_failed_; }

 private:
  // The store, the strip in hand and the one read ahead.
  struct Strips;

  void take_strip(std::int64_t column);
  void read_ahead();

  std::unique_ptr<Strips> strips_;
  std::vector<std::int32_t> column_;  // the column column_cells gives
  bool read_failed_ = false;
};

}  // namespace kelvador::cellstore

#endif
