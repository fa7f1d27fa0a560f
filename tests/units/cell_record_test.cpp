// Two-byte cell values and their 9-byte records in the cell store.
#include "cellstore/cell_record.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cellstore/src/cell_records_out.h"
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

// Two-byte cells, most significant first, become the table's records in
// one pass, in vector registers and in plain C++ alike: every value, in
// groups of eight and in the cells left after them, with the count of
// those at or below the mark.
TEST(CellStore, BigEndianCellsBecomeTheirRecords) {
  using kelvador::cellstore::detail::write_big_endian_records;
  using kelvador::cellstore::detail::write_big_endian_records_portable;
  // Every value once, then five more: the count is no multiple of eight.
  const std::size_t count = 65536 + 5;
  std::vector<unsigned char> bytes(1 + 2 * count);
  std::vector<std::int16_t> values(count);
  std::string expected;
  for (std::size_t cell = 0; cell < count; ++cell) {
    const auto value = static_cast<std::uint16_t>(cell * 40503u);
    values[cell] = static_cast<std::int16_t>(value);
    bytes[1 + 2 * cell] = static_cast<unsigned char>(value >> 8);
    bytes[2 + 2 * cell] = static_cast<unsigned char>(value & 0xFF);
    char text[16];
    std::snprintf(text, sizeof text, "%7d\r\n", static_cast<int>(values[cell]));
    expected += text;
  }
  for (const auto write : {write_big_endian_records, write_big_endian_records_portable}) {
    for (const std::int16_t mark : {std::int16_t{-9999}, std::int16_t{-32768}, std::int16_t{32767}}) {
      SCOPED_TRACE(mark);
      std::string out(count * cell_record_length + cell_record_overhang, '#');
      // From an odd address: the cells of a field stand anywhere.
      const std::size_t low = write(bytes.data() + 1, count, mark, out.data());
      EXPECT_EQ(out.substr(0, expected.size()), expected);
      std::size_t expected_low = 0;
      for (const std::int16_t value : values) expected_low += value <= mark ? 1 : 0;
      EXPECT_EQ(low, expected_low);
    }
  }
}

TEST(CellStore, FlagZeroTakesTheSecondByteAsHighByte) {
  const unsigned char bytes[2] = {0x02, 0x01};
  EXPECT_EQ(bytes_to_int16(bytes, 0), 258);
}

}  // namespace
