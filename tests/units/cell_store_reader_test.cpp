// Reading cells back from the store in strips of columns gives, cell for
// cell and failure for failure, what the straightforward reading gives: seek
// to the cell's record, skip blanks and line ends, take up to 7 characters
// up to the next blank, and convert them as a 16-bit decimal integer.
#include "cellstore/cell_store_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/decimal_integer.h"
#include "cellstore/cell_record.h"

using namespace kelvador::cellstore;

using namespace kelvador::base;

namespace {

// The straightforward reading of one cell, kept here as the reference.
bool reference_read(const std::string& store, std::int64_t position, std::int16_t& value) {
  auto is_space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
  if (position < 0 || static_cast<std::size_t>(position) >= store.size()) return false;
  std::size_t at = static_cast<std::size_t>(position);
  while (at < store.size() && is_space(store[at])) ++at;
  if (at == store.size()) return false;
  std::string word;
  while (at < store.size() && word.size() < 7 && !is_space(store[at])) word += store[at++];
  value = decimal_int16(word);
  return true;
}

std::string writer_store(int rows, int columns) {
  std::string store;
  for (int i = 0; i < rows * columns; ++i) {
    CellRecord record;
    format_cell_record(static_cast<std::int16_t>(i * 37 - 32768 + (i % 7 == 0 ? 1 : 0)), record);
    store.append(record.data(), record.size());
  }
  return store;
}

struct StoreCase {
  const char* what;
  std::string store;
};

// Reads the grid as the DEM writer does (columns west to east, rows from the
// south), from the reader and from the reference: each column whole through
// column_values and column_cells, then every cell through read_cell.
void expect_same_reading(const std::string& store, int rows, int columns, std::int64_t strip_columns) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::tmpfile(), &std::fclose);
  ASSERT_TRUE(file);
  std::fwrite(store.data(), 1, store.size(), file.get());
  std::fflush(file.get());
  std::rewind(file.get());
  CellStoreReader reader(file.get(), rows, columns, strip_columns);
  std::vector<std::int16_t> expected(static_cast<std::size_t>(rows));
  std::vector<char> found(static_cast<std::size_t>(rows));
  for (int column = 1; column <= columns; ++column) {
    SCOPED_TRACE("column " + std::to_string(column));
    std::int32_t southernmost_missing = 0;
    for (int row = rows; row >= 1; --row) {
      const std::int64_t position = (static_cast<std::int64_t>(row - 1) * columns + (column - 1)) * 9;
      ASSERT_EQ(reader.position(row, column), position);
      const auto at = static_cast<std::size_t>(row - 1);
      found[at] = reference_read(store, position, expected[at]) ? 1 : 0;
      if (found[at] == 0 && southernmost_missing == 0) southernmost_missing = row;
    }
    std::int32_t reported = -1;
    const std::int16_t* values = reader.column_values(column, reported);
    ASSERT_EQ(reported, southernmost_missing);
    for (std::size_t at = 0; at < expected.size(); ++at) {
      if (found[at] != 0) {
        ASSERT_EQ(values[at], expected[at]) << "row " << at + 1;
      }
    }
    const std::int32_t* cells = reader.column_cells(column);
    for (std::size_t at = 0; at < expected.size(); ++at)
      ASSERT_EQ(cells[at], found[at] != 0 ? expected[at] : CellStoreReader::missing) << "row " << at + 1;
    for (int row = rows; row >= 1; --row) {
      const auto at = static_cast<std::size_t>(row - 1);
      std::int16_t got = 12345;
      ASSERT_EQ(reader.read_cell(row, column, got), found[at] != 0) << "row " << row;
      if (found[at] != 0) {
        ASSERT_EQ(got, expected[at]) << "row " << row;
      }
    }
  }
}

TEST(CellStoreReader, StripsReadWhatTheStraightforwardReadingReads) {
  const int rows = 5;
  const std::size_t columns = 7;
  const std::string full = writer_store(rows, static_cast<int>(columns));
  auto record_at = [](std::size_t index) { return index * 9; };
  std::string foreign = full;
  foreign.replace(record_at(3), 9, "+12    \r\n");   // a sign the writer never writes
  foreign.replace(record_at(8), 9, "  12 4 \r\n");    // a blank inside
  foreign.replace(record_at(9), 9, "       \r\n");    // all blank: the word is the next record's
  foreign.replace(record_at(12), 9, "\t\t-7\t\t\t\n");  // tabs
  foreign.replace(record_at(20), 9, "abcdefg\r\n");   // no digits: 0
  foreign.replace(record_at(21), 9, "123456789");     // longer than 7 characters
  foreign.replace(record_at(30), 9, "   0012\r\n");
  foreign.replace(record_at(31), 9, "     123\n");    // the word runs past the seventh character
  const StoreCase cases[] = {
      {"complete", full},
      {"short by one record", full.substr(0, full.size() - 9)},
      {"short inside the last record's blanks", full.substr(0, full.size() - 7)},
      {"short inside the last record's digits", full.substr(0, full.size() - 3)},
      {"empty", ""},
      {"one row short", full.substr(0, full.size() - 9 * columns)},
      {"foreign spacing and non-numbers", foreign},
      {"foreign and short", foreign.substr(0, 9 * 22 + 4)},
  };
  // Strips of 1, 2, 3 and 7 columns (the whole grid), of 6 (the last strip
  // holds a single column), and as many as the memory allows.
  for (std::int64_t strip_columns : {1, 2, 3, 6, 7, 0}) {
    for (const StoreCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", strips of " + std::to_string(strip_columns) + " columns");
      expect_same_reading(c.store, rows, static_cast<int>(columns), strip_columns);
    }
  }
}

}  // namespace

namespace {

// A grid of several bands of rows, the last one short, whose store holds
// records the writer never makes here and there: the bands, the strips and
// the columns of records read four at a time must all give what the
// straightforward reading gives, around every foreign record and past the
// store's end.
TEST(CellStoreReader, ForeignRecordsAnywhereInManyBandsReadAsTheStraightforwardReading) {
  const int rows = 37;
  const std::size_t columns = 23;
  const std::string full = writer_store(rows, static_cast<int>(columns));
  const char* const foreign_records[] = {
      "   0012\r\n", "  32768\r\n", "     -0\r\n", "    - 5\r\n", "-   258\r\n", "    2/8\r\n", "    2:8\r\n",
      "1    23\r\n", " 123456\r\n", "      -\r\n", "       \r\n", "  12 4 \r\n", "    258\n\r", "    258\rX",
      " -32769\r\n", "  \xb3\xb2\xb1\xb0\r\n", "     +7\r\n", "123456789",
  };
  std::mt19937 random(11);
  std::string sprinkled = full;
  for (int i = 0; i < 60; ++i) {
    const std::size_t record = random() % (rows * columns);
    sprinkled.replace(record * 9, 9, foreign_records[static_cast<std::size_t>(i) % std::size(foreign_records)], 9);
  }
  const StoreCase cases[] = {
      {"complete", full},
      {"foreign records", sprinkled},
      {"foreign records, short by half a band", sprinkled.substr(0, sprinkled.size() - columns * 8 * 9 - 40)},
      {"ending inside a record", full.substr(0, (columns * 16 + 5) * 9 + 4)},
  };
  for (std::int64_t strip_columns : {1, 4, 22, 23, 0}) {
    for (const StoreCase& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", strips of " + std::to_string(strip_columns) + " columns");
      expect_same_reading(c.store, rows, static_cast<int>(columns), strip_columns);
    }
  }
}

}  // namespace
