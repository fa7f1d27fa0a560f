// The store reader's fast reading of the writer's own records, in vector
// registers and in plain C++: every record the writer makes is read as its
// value, and any other record refuses its column instead of being misread.
#include "cellstore/src/writer_records.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cellstore/cell_record.h"

using namespace kelvador::cellstore::detail;

namespace {

struct Reading {
  const char* what;
  std::size_t (*read)(const RecordBand&, std::size_t);
};

const Reading readings[] = {{"vector registers", read_writer_columns}, {"plain C++", read_writer_columns_portable}};

// A band of rows x columns records, row after row, and room for its values.
struct Band {
  Band(std::size_t rows, std::size_t columns) : rows(rows), columns(columns), bytes(rows * columns * 9, ' '), values(rows * columns) {}
  std::size_t rows;
  std::size_t columns;
  std::string bytes;
  std::vector<std::int16_t> values;

  char* record(std::size_t row, std::size_t column) { return bytes.data() + (row * columns + column) * 9; }
  std::int16_t value(std::size_t row, std::size_t column) const { return values[column * rows + row]; }
  RecordBand view() {
    RecordBand band;
    band.records = bytes.data();
    band.row_bytes = columns * 9;
    band.rows = rows;
    band.values = values.data();
    band.column_stride = rows;
    return band;
  }
};

std::string writer_record(std::int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%7d\r\n", value);
  return text;
}

// The value the band's record (row, column) holds when all 65536 values are
// laid out column after column, wrapping.
std::int32_t value_at(const Band& band, std::size_t row, std::size_t column) {
  return static_cast<std::int32_t>((column * band.rows + row) % 65536) - 32768;
}

Band band_of_every_value(std::size_t rows) {
  Band band(rows, (65536 + rows - 1) / rows);
  for (std::size_t column = 0; column < band.columns; ++column) {
    for (std::size_t row = 0; row < rows; ++row) writer_record(value_at(band, row, column)).copy(band.record(row, column), 9);
  }
  return band;
}

// Bands of 16 rows (four times four) and of 7 (four, then three alone).
TEST(WriterRecords, EveryValueTheWriterWritesIsReadBack) {
  for (std::size_t rows : {16, 7}) {
    for (const Reading& reading : readings) {
      SCOPED_TRACE(std::string(reading.what) + ", " + std::to_string(rows) + " rows");
      Band band = band_of_every_value(rows);
      ASSERT_EQ(reading.read(band.view(), band.columns), band.columns);
      for (std::size_t column = 0; column < band.columns; ++column) {
        for (std::size_t row = 0; row < rows; ++row) ASSERT_EQ(band.value(row, column), value_at(band, row, column));
      }
    }
  }
}

// Records that the word rules read (some of them as a number) but that the
// writer never writes: each stops the reading at its column, wherever it
// stands in the column. Only the ninth byte, which ends no word, may differ.
TEST(WriterRecords, AnyOtherRecordStopsTheReadingAtItsColumn) {
  const std::string foreign[] = {
      "   0012\r\n", "  32768\r\n", "     -0\r\n", "    - 5\r\n", "-   258\r\n", "    2/8\r\n", "    2:8\r\n", "1    23\r\n",
      " 123456\r\n", "      -\r\n", "       \r\n", "  12 4 \r\n", "    258\n\r", " -32769\r\n", "     +7\r\n", "123456789",
      "\t\t-7\t\t\t\n", " -\xb3\xb2\xb7\xb6\xb8\r\n", "  -0258\r\n", "    258 \n", std::string(9, '\0'),
  };
  for (std::size_t rows : {16, 7}) {
    Band band = band_of_every_value(rows);
    for (const Reading& reading : readings) {
      for (const std::string& record : foreign) {
        for (std::size_t row : {std::size_t{0}, std::size_t{5}, rows - 1}) {
          SCOPED_TRACE(std::string(reading.what) + ", '" + record + "' in row " + std::to_string(row));
          const std::string kept(band.record(row, 3), 9);
          record.copy(band.record(row, 3), 9);
          EXPECT_EQ(reading.read(band.view(), band.columns), 3u);
          kept.copy(band.record(row, 3), 9);
        }
      }
      band.record(2, 3)[8] = 'X';
      EXPECT_EQ(reading.read(band.view(), band.columns), band.columns) << reading.what;
      EXPECT_EQ(band.value(2, 3), value_at(band, 2, 3));
      band.record(2, 3)[8] = '\n';
    }
  }
}

// Records of one changed byte, and of random characters of the alphabet
// the writer uses: a record is read only when it is the writer's record of
// the value read.
TEST(WriterRecords, NoOtherRecordIsMistakenForOneOfTheWriters) {
  const char alphabet[] = " -0123456789\r\n+/:\t\x80\xb0";
  std::mt19937 random(8211);
  for (int i = 0; i < 200000; ++i) {
    std::string record = writer_record(static_cast<std::int32_t>(random() % 65536) - 32768);
    if (i % 2 == 0) {
      record[random() % 8] = alphabet[random() % (sizeof alphabet - 1)];
    } else {
      for (std::size_t at = 1; at < 7; ++at) record[at] = alphabet[random() % 12];
    }
    std::int16_t value = 0;
    const bool read = read_writer_record(record.data(), value);
    const bool is_writers = record.compare(0, 8, writer_record(value), 0, 8) == 0;
    ASSERT_EQ(read, is_writers) << "'" << record << "'";
    for (const Reading& reading : readings) {
      Band band(4, 1);
      for (std::size_t row = 0; row < 4; ++row) record.copy(band.record(row, 0), 9);
      ASSERT_EQ(reading.read(band.view(), 1), read ? 1u : 0u) << reading.what << ", '" << record << "'";
      if (read) {
        ASSERT_EQ(band.value(3, 0), value) << reading.what;
      }
    }
  }
}

}  // namespace
