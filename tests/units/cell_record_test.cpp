// Two-byte cell values and their 9-byte records in the cell store.
#include "cellstore/cell_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "sdts/src/cell_values.h"

using namespace kelvador::cellstore;

using namespace kelvador::sdts::detail;

namespace {

struct CellCase {
  unsigned char bytes[2];
  std::int32_t value;
  std::string record;
};

TEST(CellStore, TwoBytesMostSignificantFirstGiveRightJustifiedRecord) {
  const CellCase cases[] = {
      {{0x01, 0x02}, 258, "    258\r\n"},
      {{0xFF, 0xFE}, -2, "     -2\r\n"},
      {{0x80, 0x00}, -32768, " -32768\r\n"},
      {{0x7F, 0xFF}, 32767, "  32767\r\n"},
      {{0x00, 0x00}, 0, "      0\r\n"},
      {{0x80, 0x01}, -32767, " -32767\r\n"},
  };
  for (const CellCase& c : cases) {
    const std::int32_t value = bytes_to_int16(c.bytes, 1);
    EXPECT_EQ(value, c.value);
    CellRecord record;
    format_cell_record(static_cast<std::int16_t>(value), record);
    EXPECT_EQ(std::string(record.data(), record.size()), c.record) << "value " << c.value;
  }
}

// The table the writer copies records from, made at compile time, holds
// "%7ld" and CR LF of every value, as bytes too, and the bytes after its
// last record can be read.
TEST(CellStore, TheRecordTableHoldsTheRecordOfEveryValue) {
  const CellRecord* table = cell_record_table();
  const char* bytes = cell_record_bytes();
  for (std::size_t index = 0; index < 65536; ++index) {
    const long value = static_cast<long>(index) - 32768;
    char expected[16];
    std::snprintf(expected, sizeof expected, "%7ld\r\n", value);
    ASSERT_EQ(std::string(table[index].data(), table[index].size()), expected);
    ASSERT_EQ(std::memcmp(bytes + index * cell_record_length, expected, cell_record_length), 0) << value;
  }
  char last[cell_record_length + cell_record_overhang];
  std::memcpy(last, bytes + std::size_t{65535} * cell_record_length, sizeof last);
  EXPECT_EQ(std::string(last, cell_record_length), "  32767\r\n");
}

TEST(CellStore, FlagZeroTakesTheSecondByteAsHighByte) {
  const unsigned char bytes[2] = {0x02, 0x01};
  EXPECT_EQ(bytes_to_int16(bytes, 0), 258);
}

}  // namespace
