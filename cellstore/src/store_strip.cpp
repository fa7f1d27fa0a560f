#include "store_strip.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <string_view>
#include <utility>

#include "base/decimal_integer.h"
#include "cellstore/cell_record.h"
#include "writer_records.h"

namespace kelvador::cellstore::detail {

namespace {

// The longest word a record holds, read by the word rules.
constexpr std::size_t longest_record_word = 7;
constexpr auto record_length = static_cast<std::int64_t>(cell_record_length);
constexpr std::size_t bits_per_word = 64;
// A cell that the store ends before.
constexpr std::int32_t missing_cell = INT32_MIN;

// isspace of the "C" locale, in which the converter runs.
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Reads what the store has at position, as much as fits; the count read.
// A read the system fails sets failed.
std::size_t read_at(int descriptor, std::int64_t position, char* into, std::size_t count, bool& failed) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(descriptor, into + done, count - done, static_cast<off_t>(position) +
                                                                            static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) failed = true;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

}  // namespace

std::int64_t StoreShape::position(std::int32_t row, std::int64_t column) const {
  return ((static_cast<std::int64_t>(row) - 1) * columns + (column - 1)) * record_length;
}

bool read_word_at(const StoreShape& store, std::int64_t position, std::int16_t& value, bool& failed) {
  // Nothing stands at or past the store's end: no read is needed to say
  // so, which spares a grid far larger than its store a read per cell.
  if (store.descriptor < 0 || position < 0 || position >= store.size) return false;
  std::array<char, 4096> block{};
  char letters[longest_record_word];
  std::size_t length = 0;
  for (std::int64_t at = position;;) {
    const std::size_t got = read_at(store.descriptor, at, block.data(), block.size(), failed);
    if (got == 0) break;
    for (std::size_t i = 0; i < got; ++i) {
      const char c = block[i];
      if (length == 0 && is_space(c)) continue;
      if (is_space(c) || length == longest_record_word) {
        value = base::decimal_int16(std::string_view(letters, length));
        return true;
      }
      letters[length++] = c;
    }
    at += static_cast<std::int64_t>(got);
  }
  if (length == 0) return false;
  value = base::decimal_int16(std::string_view(letters, length));
  return true;
}

void StoreStrip::make_room(const StoreShape& store, std::int64_t most) {
  if (cells_) return;
  const auto rows = static_cast<std::size_t>(std::max(store.rows, 0));
  const auto columns = static_cast<std::size_t>(std::max<std::int64_t>(most, 1));
  // Both or neither, should memory be refused.
  auto cells = std::make_unique_for_overwrite<std::int16_t[]>(columns * rows);
  band_ = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(std::clamp(store.rows, 1, band_rows)) *
                                                 columns * cell_record_length);
  cells_ = std::move(cells);
  rows_ = rows;
}

void StoreStrip::read(const StoreShape& store, std::int64_t first, std::int64_t width) {
  first_ = first;
  width_ = width;
  missing_.clear();
  read_failed_ = false;
  for (std::int32_t row = 1; row <= store.rows; row += band_rows) {
    if (store.position(row, first_) >= store.size) {
      note_rows_missing(row);
      break;
    }
    read_row_band(store, row, std::min(band_rows, store.rows - row + 1));
  }
}

bool StoreStrip::is_missing(std::size_t offset, std::int32_t row) const {
  if (missing_.empty()) return false;
  const std::size_t bit = offset * rows_ + static_cast<std::size_t>(row - 1);
  return ((missing_[bit / bits_per_word] >> (bit % bits_per_word)) & 1u) != 0;
}

std::int32_t StoreStrip::southernmost_missing(std::size_t offset) const {
  if (missing_.empty()) return 0;
  for (auto row = static_cast<std::int32_t>(rows_); row >= 1; --row) {
    if (is_missing(offset, row)) return row;
  }
  return 0;
}

// Reads the records of a band of rows of the strip. Where the store should
// have given bytes and did not (a failed read), zeros stand, which no
// record of the writer holds. True when every byte came.
bool StoreStrip::read_band_records(const StoreShape& store, std::int32_t first_row, std::int32_t count) {
  const std::size_t row_bytes = static_cast<std::size_t>(width_) * cell_record_length;
  // A strip as wide as the grid: its rows follow one another in the store.
  const bool one_span = width_ == store.columns;
  const std::int32_t reads = one_span ? 1 : count;
  const std::size_t span_bytes = one_span ? row_bytes * static_cast<std::size_t>(count) : row_bytes;
  bool whole = true;
  for (std::int32_t i = 0; i < reads; ++i) {
    char* into = band_.get() + static_cast<std::size_t>(i) * row_bytes;
    const std::int64_t start = store.position(first_row + i, first_);
    const std::size_t got = start < store.size ? read_at(store.descriptor, start, into, span_bytes, read_failed_) : 0;
    const auto in_store =
        static_cast<std::size_t>(std::clamp<std::int64_t>(store.size - start, 0, static_cast<std::int64_t>(span_bytes)));
    if (got < in_store) std::fill(into + got, into + in_store, '\0');
    whole = whole && got == span_bytes;
  }
  return whole;
}

void StoreStrip::read_row_band(const StoreShape& store, std::int32_t first_row, std::int32_t count) {
  const auto width = static_cast<std::size_t>(width_);
  const bool whole = read_band_records(store, first_row, count);
  RecordBand band;
  band.row_bytes = width * cell_record_length;
  band.rows = static_cast<std::size_t>(count);
  band.column_stride = rows_;
  for (std::size_t column = 0; column < width;) {
    if (whole) {
      band.records = band_.get() + column * cell_record_length;
      band.values = cells_.get() + column * rows_ + static_cast<std::size_t>(first_row - 1);
      column += read_writer_columns(band, width - column);
    }
    if (column == width) break;
    read_column_with_care(store, column, first_row, count);
    ++column;
  }
}

// The records of one column of a band, each on its own: the writer's
// layout where the record stands whole in the band, the word rules for
// anything else.
void StoreStrip::read_column_with_care(const StoreShape& store, std::size_t column, std::int32_t first_row,
                                       std::int32_t count) {
  const std::size_t row_bytes = static_cast<std::size_t>(width_) * cell_record_length;
  std::int16_t* cells = cells_.get() + column * rows_ + static_cast<std::size_t>(first_row - 1);
  const char* const records = band_.get() + column * cell_record_length;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t row = first_row + i;
    const char* const record = records + static_cast<std::size_t>(i) * row_bytes;
    const std::int32_t cell = read_record(store, record, store.position(row, first_ + static_cast<std::int64_t>(column)));
    cells[i] = cell == missing_cell ? std::int16_t{0} : static_cast<std::int16_t>(cell);
    if (cell == missing_cell) note_missing(column, row);
  }
}

// One record: the writer's own layout read in place, anything else by the
// word rules.
std::int32_t StoreStrip::read_record(const StoreShape& store, const char* record, std::int64_t position) {
  std::int16_t value = 0;
  if (position + record_length <= store.size && read_writer_record(record, value)) return value;
  return read_word_at(store, position, value, read_failed_) ? value : missing_cell;
}

// The rows from first_row on of a strip whose record of first_row lies at
// or past the store's end, as all the later ones do: none of their cells
// is in the store, and no read is needed to say so.
void StoreStrip::note_rows_missing(std::int32_t first_row) {
  const auto first = static_cast<std::size_t>(first_row - 1);
  const auto width = static_cast<std::size_t>(width_);
  make_missing_bits();
  for (std::size_t column = 0; column < width; ++column) {
    std::int16_t* cells = cells_.get() + column * rows_;
    std::fill(cells + first, cells + rows_, std::int16_t{0});
    const std::size_t end = column * rows_ + rows_;
    for (std::size_t bit = column * rows_ + first; bit < end;) {
      const std::size_t offset = bit % bits_per_word;
      const std::size_t run = std::min(bits_per_word - offset, end - bit);
      const std::uint64_t ones = run == bits_per_word ? ~std::uint64_t{0} : (std::uint64_t{1} << run) - 1;
      missing_[bit / bits_per_word] |= ones << offset;
      bit += run;
    }
  }
}

// The bits of the strip's missing cells, all clear, made at the first
// missing cell of a strip.
void StoreStrip::make_missing_bits() {
  const std::size_t cells = static_cast<std::size_t>(width_) * rows_;
  if (missing_.empty()) missing_.assign((cells + bits_per_word - 1) / bits_per_word, 0);
}

void StoreStrip::note_missing(std::size_t column, std::int32_t row) {
  make_missing_bits();
  const std::size_t bit = column * rows_ + static_cast<std::size_t>(row - 1);
  missing_[bit / bits_per_word] |= std::uint64_t{1} << (bit % bits_per_word);
}

}  // namespace kelvador::cellstore::detail
