#include "cellstore/cell_store_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>
#include <string_view>

#include "base/decimal_integer.h"
#include "cellstore/cell_record.h"
#include "writer_records.h"

namespace kelvador::cellstore {

namespace {

// The longest word a record holds, read by the word rules.
constexpr std::size_t longest_record_word = 7;
constexpr auto record_length = static_cast<std::int64_t>(cell_record_length);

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

// Rows read together: the records of a band are turned from rows into
// columns a column of the band at a time, whose records stay in the cache
// from one column to the next.
constexpr std::int32_t band_rows = 16;

// The columns of a strip: as many as the strip's cells and one band of its
// records hold in default_strip_bytes, shared out evenly among the strips
// the grid then needs.
std::int64_t columns_in_memory(std::int32_t rows, std::int64_t columns) {
  const auto budget = static_cast<std::int64_t>(default_strip_bytes);
  const std::int64_t cells_per_column = static_cast<std::int64_t>(sizeof(std::int16_t)) * std::max(rows, 1);
  const std::int64_t band_per_column = record_length * std::clamp(rows, 1, band_rows);
  const std::int64_t most = std::max<std::int64_t>(1, budget / (cells_per_column + band_per_column));
  if (columns <= most) return std::max<std::int64_t>(columns, 1);
  const std::int64_t strips = (columns + most - 1) / most;
  return (columns + strips - 1) / strips;
}

constexpr std::size_t bits_per_word = 64;

}  // namespace

CellStoreReader::CellStoreReader(std::FILE* store, std::int32_t rows, std::int64_t columns,
                                 std::int64_t strip_columns)
    : descriptor_(store != nullptr ? ::fileno(store) : -1), rows_(rows), columns_(columns) {
  struct stat file {};
  if (descriptor_ >= 0 && ::fstat(descriptor_, &file) == 0) store_size_ = file.st_size;
  strip_columns_ = strip_columns > 0 ? strip_columns : columns_in_memory(rows_, columns_);
}

std::int64_t CellStoreReader::position(std::int32_t row, std::int64_t column) const {
  return ((static_cast<std::int64_t>(row) - 1) * columns_ + (column - 1)) * record_length;
}

bool CellStoreReader::read_cell(std::int32_t row, std::int64_t column, std::int16_t& value) {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return read_word_at(position(row, column), value);
  std::int32_t southernmost_missing = 0;
  const std::int16_t* cells = column_values(column, southernmost_missing);
  if (southernmost_missing != 0 && is_missing(static_cast<std::size_t>(column - strip_first_), row)) return false;
  value = cells[row - 1];
  return true;
}

const std::int32_t* CellStoreReader::column_cells(std::int64_t column) {
  std::int32_t southernmost_missing = 0;
  const std::int16_t* cells = column_values(column, southernmost_missing);
  const auto rows = static_cast<std::size_t>(std::max(rows_, 0));
  column_.resize(rows);
  std::copy(cells, cells + rows, column_.begin());
  const auto offset = static_cast<std::size_t>(column - strip_first_);
  for (std::int32_t row = 1; row <= southernmost_missing; ++row) {
    if (is_missing(offset, row)) column_[static_cast<std::size_t>(row - 1)] = missing;
  }
  return column_.data();
}

const std::int16_t* CellStoreReader::column_values(std::int64_t column, std::int32_t& southernmost_missing) {
  if (column < strip_first_ || column >= strip_first_ + strip_width_) load_strip(column);
  const auto offset = static_cast<std::size_t>(column - strip_first_);
  southernmost_missing = 0;
  if (!missing_.empty()) {
    for (std::int32_t row = rows_; row >= 1 && southernmost_missing == 0; --row) {
      if (is_missing(offset, row)) southernmost_missing = row;
    }
  }
  return cells_.get() + offset * static_cast<std::size_t>(rows_);
}

// Reads the strip a band of rows at a time and keeps its cells column by
// column, as the profiles take them.
void CellStoreReader::load_strip(std::int64_t column) {
  const auto rows = static_cast<std::size_t>(std::max(rows_, 0));
  const auto most = static_cast<std::size_t>(std::clamp<std::int64_t>(columns_, 1, strip_columns_));
  if (!cells_) {
    cells_ = std::make_unique_for_overwrite<std::int16_t[]>(most * rows);
    band_ = std::make_unique_for_overwrite<char[]>(static_cast<std::size_t>(std::clamp(rows_, 1, band_rows)) * most *
                                                   cell_record_length);
  }
  strip_first_ = column;
  strip_width_ = std::min(strip_columns_, columns_ - column + 1);
  missing_.clear();
  for (std::int32_t first = 1; first <= rows_; first += band_rows) {
    if (position(first, strip_first_) >= store_size_) {
      note_rows_missing(first);
      break;
    }
    read_row_band(first, std::min(band_rows, rows_ - first + 1));
  }
}

// Reads the records of a band of rows of the strip. Where the store should
// have given bytes and did not (a failed read), zeros stand, which no
// record of the writer holds. True when every byte came.
bool CellStoreReader::read_band_records(std::int32_t first_row, std::int32_t count) {
  const std::size_t row_bytes = static_cast<std::size_t>(strip_width_) * cell_record_length;
  // A strip as wide as the grid: its rows follow one another in the store.
  const bool one_span = strip_width_ == columns_;
  const std::int32_t reads = one_span ? 1 : count;
  const std::size_t span_bytes = one_span ? row_bytes * static_cast<std::size_t>(count) : row_bytes;
  bool whole = true;
  for (std::int32_t i = 0; i < reads; ++i) {
    char* into = band_.get() + static_cast<std::size_t>(i) * row_bytes;
    const std::int64_t start = position(first_row + i, strip_first_);
    const std::size_t got = start < store_size_ ? read_at(descriptor_, start, into, span_bytes, read_failed_) : 0;
    const auto in_store =
        static_cast<std::size_t>(std::clamp<std::int64_t>(store_size_ - start, 0, static_cast<std::int64_t>(span_bytes)));
    if (got < in_store) std::fill(into + got, into + in_store, '\0');
    whole = whole && got == span_bytes;
  }
  return whole;
}

void CellStoreReader::read_row_band(std::int32_t first_row, std::int32_t count) {
  const auto width = static_cast<std::size_t>(strip_width_);
  const auto rows = static_cast<std::size_t>(rows_);
  const bool whole = read_band_records(first_row, count);
  detail::RecordBand band;
  band.row_bytes = width * cell_record_length;
  band.rows = static_cast<std::size_t>(count);
  band.column_stride = rows;
  for (std::size_t column = 0; column < width;) {
    if (whole) {
      band.records = band_.get() + column * cell_record_length;
      band.values = cells_.get() + column * rows + static_cast<std::size_t>(first_row - 1);
      column += detail::read_writer_columns(band, width - column);
    }
    if (column == width) break;
    read_column_with_care(column, first_row, count);
    ++column;
  }
}

// The records of one column of a band, each on its own: the writer's
// layout where the record stands whole in the band, the word rules for
// anything else.
void CellStoreReader::read_column_with_care(std::size_t column, std::int32_t first_row, std::int32_t count) {
  const std::size_t row_bytes = static_cast<std::size_t>(strip_width_) * cell_record_length;
  std::int16_t* cells = cells_.get() + column * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(first_row - 1);
  const char* const records = band_.get() + column * cell_record_length;
  for (std::int32_t i = 0; i < count; ++i) {
    const std::int32_t row = first_row + i;
    const char* const record = records + static_cast<std::size_t>(i) * row_bytes;
    const std::int32_t cell = read_record(record, position(row, strip_first_ + static_cast<std::int64_t>(column)));
    cells[i] = cell == missing ? std::int16_t{0} : static_cast<std::int16_t>(cell);
    if (cell == missing) note_missing(column, row);
  }
}

// The rows from first_row on of a strip whose record of first_row lies at
// or past the store's end, as all the later ones do: none of their cells
// is in the store, and no read is needed to say so.
void CellStoreReader::note_rows_missing(std::int32_t first_row) {
  const auto rows = static_cast<std::size_t>(rows_);
  const auto first = static_cast<std::size_t>(first_row - 1);
  const auto width = static_cast<std::size_t>(strip_width_);
  if (missing_.empty()) missing_.assign((width * rows + bits_per_word - 1) / bits_per_word, 0);
  for (std::size_t column = 0; column < width; ++column) {
    std::int16_t* cells = cells_.get() + column * rows;
    std::fill(cells + first, cells + rows, std::int16_t{0});
    const std::size_t end = column * rows + rows;
    for (std::size_t bit = column * rows + first; bit < end;) {
      const std::size_t offset = bit % bits_per_word;
      const std::size_t run = std::min(bits_per_word - offset, end - bit);
      const std::uint64_t ones = run == bits_per_word ? ~std::uint64_t{0} : (std::uint64_t{1} << run) - 1;
      missing_[bit / bits_per_word] |= ones << offset;
      bit += run;
    }
  }
}

void CellStoreReader::note_missing(std::size_t column, std::int32_t row) {
  const std::size_t cells = static_cast<std::size_t>(strip_width_) * static_cast<std::size_t>(rows_);
  if (missing_.empty()) missing_.assign((cells + bits_per_word - 1) / bits_per_word, 0);
  const std::size_t bit = column * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(row - 1);
  missing_[bit / bits_per_word] |= std::uint64_t{1} << (bit % bits_per_word);
}

bool CellStoreReader::is_missing(std::size_t column, std::int32_t row) const {
  if (missing_.empty()) return false;
  const std::size_t bit = column * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(row - 1);
  return ((missing_[bit / bits_per_word] >> (bit % bits_per_word)) & 1u) != 0;
}

// One record: the writer's own layout read in place, anything else by the
// word rules.
std::int32_t CellStoreReader::read_record(const char* record, std::int64_t position) const {
  std::int16_t value = 0;
  if (position + record_length <= store_size_ && detail::read_writer_record(record, value)) return value;
  return read_word_at(position, value) ? value : missing;
}

// The word rules, for records the writer did not make: blanks and line ends
// skipped (into the records that follow, if need be), then up to 7
// characters up to the next blank.
bool CellStoreReader::read_word_at(std::int64_t position, std::int16_t& value) const {
  // Nothing stands at or past the store's end: no read is needed to say
  // so, which spares a grid far larger than its store a read per cell.
  if (descriptor_ < 0 || position < 0 || position >= store_size_) return false;
  std::array<char, 4096> block{};
  char letters[longest_record_word];
  std::size_t length = 0;
  for (std::int64_t at = position;;) {
    const std::size_t got = read_at(descriptor_, at, block.data(), block.size(), read_failed_);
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

}  // namespace kelvador::cellstore
