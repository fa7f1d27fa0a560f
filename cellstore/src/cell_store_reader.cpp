#include "cellstore/cell_store_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "base/decimal_integer.h"
#include "cellstore/cell_record.h"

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

// The eight bytes at bytes as one number, the first byte lowest.
inline std::uint64_t load_low_first(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

constexpr std::uint64_t every_byte(std::uint64_t byte) { return byte * 0x0101010101010101u; }

// The value of n decimal digit values (0 to 9), one a byte from the lowest,
// the most significant first.
inline std::uint32_t packed_digits_value(std::uint64_t digits, int n) {
  std::uint64_t value = digits << (8 * (8 - n));  // eight digits, zeros ahead
  value = (value * 10 + (value >> 8)) & 0x00FF00FF00FF00FFu;
  value = (value * 100 + (value >> 16)) & 0x0000FFFF0000FFFFu;
  value = (value * 10000 + (value >> 32)) & 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(value);
}

// A record as the writer makes it: blanks, an optional minus, at least one
// digit, carriage return, line feed. Its value as the word rules read it.
// All seven characters are looked at together rather than one by one.
inline bool read_writer_record(const char* record, std::int16_t& value) {
  const std::uint64_t word = load_low_first(record);
  if ((word >> 56) != '\r' || record[8] != '\n') return false;
  const std::uint64_t not_blank = (word ^ every_byte(' ')) & 0x00FFFFFFFFFFFFFFu;
  if (not_blank == 0) return false;
  int start = std::countr_zero(not_blank) / 8;
  const bool negative = static_cast<char>(word >> (8 * start)) == '-';
  if (negative && ++start == 7) return false;
  const int n = 7 - start;
  const std::uint64_t mask = (std::uint64_t{1} << (8 * n)) - 1;
  const std::uint64_t text = (word >> (8 * start)) & mask;
  // Every byte from '0' to '9': a high half of 3, and no carry out of the
  // low half when 6 is added.
  if ((text & every_byte(0xF0) & mask) != (every_byte(0x30) & mask) ||
      ((text + every_byte(0x06)) & every_byte(0xF0) & mask) != (every_byte(0x30) & mask))
    return false;
  std::uint32_t total = packed_digits_value(text - (every_byte(0x30) & mask), n);
  if (negative) total = 0u - total;
  value = static_cast<std::int16_t>(static_cast<std::uint16_t>(total & 0xFFFFu));
  return true;
}

// Rows read together: the records of a band are turned from rows into
// columns in cache-sized pieces.
constexpr std::int32_t band_rows = 16;

// The columns of a strip: as many as the strip's cells and one band of its
// records hold in default_strip_bytes.
std::int64_t columns_in_memory(std::int32_t rows) {
  const auto budget = static_cast<std::int64_t>(default_strip_bytes);
  const std::int64_t cells_per_column = static_cast<std::int64_t>(sizeof(std::int32_t)) * std::max(rows, 1);
  const std::int64_t band_per_column = record_length * std::clamp(rows, 1, band_rows);
  return std::max<std::int64_t>(1, budget / (cells_per_column + band_per_column));
}

}  // namespace

CellStoreReader::CellStoreReader(std::FILE* store, std::int32_t rows, std::int64_t columns,
                                 std::int64_t strip_columns)
    : descriptor_(store != nullptr ? ::fileno(store) : -1), rows_(rows), columns_(columns) {
  struct stat file {};
  if (descriptor_ >= 0 && ::fstat(descriptor_, &file) == 0) store_size_ = file.st_size;
  strip_columns_ = strip_columns > 0 ? strip_columns : columns_in_memory(rows_);
}

std::int64_t CellStoreReader::position(std::int32_t row, std::int64_t column) const {
  return ((static_cast<std::int64_t>(row) - 1) * columns_ + (column - 1)) * record_length;
}

bool CellStoreReader::read_cell(std::int32_t row, std::int64_t column, std::int16_t& value) {
  if (row < 1 || row > rows_ || column < 1 || column > columns_) return read_word_at(position(row, column), value);
  const std::int32_t cell = column_cells(column)[row - 1];
  if (cell == missing) return false;
  value = static_cast<std::int16_t>(cell);
  return true;
}

const std::int32_t* CellStoreReader::column_cells(std::int64_t column) {
  if (column < strip_first_ || column >= strip_first_ + strip_width_) load_strip(column);
  return cells_.data() + static_cast<std::size_t>(column - strip_first_) * static_cast<std::size_t>(rows_);
}


// Reads the strip a band of rows at a time, one read per row, and keeps its
// cells column by column, as the profiles take them.
void CellStoreReader::load_strip(std::int64_t column) {
  strip_first_ = column;
  strip_width_ = std::min(strip_columns_, columns_ - column + 1);
  const auto width = static_cast<std::size_t>(strip_width_);
  cells_.assign(width * static_cast<std::size_t>(rows_), missing);
  band_.resize(static_cast<std::size_t>(std::clamp(rows_, 1, band_rows)) * width * cell_record_length);
  for (std::int32_t first = 1; first <= rows_; first += band_rows) read_row_band(first, std::min(band_rows, rows_ - first + 1));
}

void CellStoreReader::read_row_band(std::int32_t first_row, std::int32_t count) {
  const auto width = static_cast<std::size_t>(strip_width_);
  const auto rows = static_cast<std::size_t>(rows_);
  const std::size_t row_bytes = width * cell_record_length;
  // Rows that came whole from the store need no test of its end per record.
  bool whole = true;
  for (std::int32_t i = 0; i < count; ++i) {
    char* into = band_.data() + static_cast<std::size_t>(i) * row_bytes;
    const std::int64_t start = position(first_row + i, strip_first_);
    const std::size_t got = start < store_size_ ? read_at(descriptor_, start, into, row_bytes, read_failed_) : 0;
    std::fill(into + got, into + row_bytes, '\0');
    whole = whole && got == row_bytes;
  }
  for (std::size_t c = 0; c < width; ++c) {
    std::int32_t* cells = cells_.data() + c * rows + static_cast<std::size_t>(first_row - 1);
    const char* record = band_.data() + c * cell_record_length;
    for (std::int32_t i = 0; i < count; ++i, record += row_bytes) {
      std::int16_t value = 0;
      if (whole && read_writer_record(record, value)) {
        cells[i] = value;
      } else {
        cells[i] = read_record(record, position(first_row + i, strip_first_ + static_cast<std::int64_t>(c)));
      }
    }
  }
}

// One record: the writer's own layout read in place, anything else by the
// word rules.
std::int32_t CellStoreReader::read_record(const char* record, std::int64_t position) const {
  std::int16_t value = 0;
  if (position + record_length <= store_size_ && read_writer_record(record, value)) return value;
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
