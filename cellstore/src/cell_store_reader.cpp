#include "cellstore/cell_store_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <array>
#include <cerrno>
#include <string_view>

#include "cellstore/cell_record.h"
#include "cellstore/decimal_integer.h"

namespace {

constexpr std::size_t longest_word = 7;
constexpr auto record_length = static_cast<std::int64_t>(cell_record_length);

// isspace of the "C" locale, in which the converter runs.
bool is_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Reads what the store has at position, as much as fits; the count read.
std::size_t read_at(int descriptor, std::int64_t position, char* into, std::size_t count) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = ::pread(descriptor, into + done, count - done, static_cast<off_t>(position) +
                                                                            static_cast<off_t>(done));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

// A record as the writer makes it: blanks, an optional minus, at least one
// digit, carriage return, line feed. Its value as the word rules read it.
bool read_writer_record(const char* record, std::int16_t& value) {
  if (record[7] != '\r' || record[8] != '\n') return false;
  std::size_t at = 0;
  while (at < 7 && record[at] == ' ') ++at;
  const bool negative = at < 7 && record[at] == '-';
  if (negative) ++at;
  if (at == 7) return false;
  std::uint32_t total = 0;
  for (; at < 7; ++at) {
    if (!is_digit(record[at])) return false;
    total = total * 10u + static_cast<std::uint32_t>(record[at] - '0');
  }
  if (negative) total = 0u - total;
  value = static_cast<std::int16_t>(static_cast<std::uint16_t>(total & 0xFFFFu));
  return true;
}

}  // namespace

CellStoreReader::CellStoreReader(std::FILE* store, std::int32_t rows, std::int64_t columns,
                                 std::int64_t strip_columns)
    : descriptor_(store != nullptr ? ::fileno(store) : -1), rows_(rows), columns_(columns) {
  struct stat file {};
  if (descriptor_ >= 0 && ::fstat(descriptor_, &file) == 0) store_size_ = file.st_size;
  const auto column_bytes = static_cast<std::int64_t>(sizeof(std::int32_t)) * std::max<std::int32_t>(rows_, 1);
  strip_columns_ = strip_columns > 0 ? strip_columns
                                     : std::max<std::int64_t>(1, static_cast<std::int64_t>(default_strip_bytes) / column_bytes);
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

// Reads the strip row by row, a run of records each, and keeps its cells
// column by column, as the profiles take them.
void CellStoreReader::load_strip(std::int64_t column) {
  strip_first_ = column;
  strip_width_ = std::min(strip_columns_, columns_ - column + 1);
  const auto width = static_cast<std::size_t>(strip_width_);
  const auto rows = static_cast<std::size_t>(rows_);
  cells_.assign(width * rows, missing);
  row_bytes_.resize(width * cell_record_length);
  for (std::int32_t row = 1; row <= rows_; ++row) {
    const std::int64_t start = position(row, column);
    const std::size_t got = start < store_size_ ? read_at(descriptor_, start, row_bytes_.data(), row_bytes_.size()) : 0;
    std::fill(row_bytes_.begin() + static_cast<std::ptrdiff_t>(got), row_bytes_.end(), '\0');
    for (std::size_t i = 0; i < width; ++i) {
      const std::int64_t at = start + static_cast<std::int64_t>(i * cell_record_length);
      cells_[i * rows + static_cast<std::size_t>(row - 1)] = read_record(row_bytes_.data() + i * cell_record_length, at);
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
  if (descriptor_ < 0 || position < 0) return false;
  std::array<char, 4096> block{};
  char letters[longest_word];
  std::size_t length = 0;
  for (std::int64_t at = position;;) {
    const std::size_t got = read_at(descriptor_, at, block.data(), block.size());
    if (got == 0) break;
    for (std::size_t i = 0; i < got; ++i) {
      const char c = block[i];
      if (length == 0 && is_space(c)) continue;
      if (is_space(c) || length == longest_word) {
        value = decimal_int16(std::string_view(letters, length));
        return true;
      }
      letters[length++] = c;
    }
    at += static_cast<std::int64_t>(got);
  }
  if (length == 0) return false;
  value = decimal_int16(std::string_view(letters, length));
  return true;
}
