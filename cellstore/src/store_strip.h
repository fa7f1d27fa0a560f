// store_strip.h: a strip of columns of the cell store, read a band of rows
// at a time (one read per row, or per band when the strip is as wide as
// the grid) into 16-bit cells kept column after column, as the profiles
// take them, with a bit for each cell the store does not hold. Reading a
// strip touches nothing but the strip, so a second thread can read the
// next strip while the profiles take the cells of this one.
#ifndef KELVADOR_CELLSTORE_STORE_STRIP_H
#define KELVADOR_CELLSTORE_STORE_STRIP_H

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace kelvador::cellstore::detail {

// Rows read together: the records of a band are turned from rows into
// columns a column of the band at a time, whose records stay in the cache
// from one column to the next.
inline constexpr std::int32_t band_rows = 16;

// The store a strip is read from: its descriptor and size, and the grid
// whose cells it holds, row-major, raster row 1 first.
struct StoreShape {
  int descriptor = -1;
  std::int64_t size = 0;
  std::int32_t rows = 0;
  std::int64_t columns = 0;
  // The byte position of the record of raster row and column (from 1).
  std::int64_t position(std::int32_t row, std::int64_t column) const;
};

// The word rules, for records the writer did not make: what stands at
// position (blanks and line ends skipped, into the records that follow if
// need be, then up to 7 characters up to the next blank) as a 16-bit
// decimal integer. False when the store ends before the word; a read the
// system fails sets failed.
bool read_word_at(const StoreShape& store, std::int64_t position, std::int16_t& value, bool& failed);

class StoreStrip {
 public:
  // Makes room for strips of up to most columns of the store's grid, once.
  void make_room(const StoreShape& store, std::int64_t most);
  // Reads the strip of width columns from column first on (room made).
  void read(const StoreShape& store, std::int64_t first, std::int64_t width);

  std::int64_t first() const { return first_; }
  std::int64_t width() const { return width_; }
  // Whether the strip holds column.
  bool holds(std::int64_t column) const { return column >= first_ && column < first_ + width_; }
  // The cells of column offset of the strip (from 0), raster row 1 first;
  // a missing cell stands as 0.
  const std::int16_t* cells(std::size_t offset) const { return cells_.get() + offset * rows_; }
  // Whether the store lacks the cell of raster row of column offset.
  bool is_missing(std::size_t offset, std::int32_t row) const;
  // The southernmost row of column offset whose cell is missing; 0: none.
  std::int32_t southernmost_missing(std::size_t offset) const;
  // True once a read of the store failed while the strip was read.
  bool read_failed() const { return read_failed_; }

 private:
  bool read_band_records(const StoreShape& store, std::int32_t first_row, std::int32_t count);
  void read_row_band(const StoreShape& store, std::int32_t first_row, std::int32_t count);
  void read_column_with_care(const StoreShape& store, std::size_t column, std::int32_t first_row,
                             std::int32_t count);
  std::int32_t read_record(const StoreShape& store, const char* record, std::int64_t position);
  void make_missing_bits();
  void note_rows_missing(std::int32_t first_row);
  void note_missing(std::size_t column, std::int32_t row);

  std::int64_t first_ = 0;  // 0: no strip read yet
  std::int64_t width_ = 0;
  std::size_t rows_ = 0;
  // Left uninitialised: every cell of a strip is written before it is read.
  std::unique_ptr<std::int16_t[]> cells_;  // column after column, rows_ cells each
  std::unique_ptr<char[]> band_;           // the records of a band of rows of the strip
  std::vector<std::uint64_t> missing_;     // a bit per cell of the strip, once one is missing
  bool read_failed_ = false;
};

}  // namespace kelvador::cellstore::detail

#endif
