// Two-byte cell values and their 9-byte records in the cell store.
#include "cellstore/cell_record.h"

#include <gtest/gtest.h>

#include <string>

#include "cell_values.h"

namespace {

struct CellCase {
  unsigned char bytes[2];
  std::int32_t value;
  std::string record;
};

// Each case runs through both steps: bytes 01 02 give 1 * 256 + 2 = 258, then seven
// right-justified characters plus CR LF make the 9 bytes.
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
    // A value no case expects, so a conversion that leaves it untouched is noticed.
    std::int32_t value = 12345;
    EXPECT_EQ(bytes_to_int16(c.bytes, value, 1), 1);
    EXPECT_EQ(value, c.value);
    CellRecord record;
    format_cell_record(static_cast<std::int16_t>(value), record);
    EXPECT_EQ(std::string(record.data(), record.size()), c.record) << "value " << c.value;
  }
}

// Here 02 01 is read as 0x0102 = 258; most significant byte first it would be 513.
TEST(CellStore, FlagZeroTakesTheSecondByteAsHighByte) {
  const unsigned char bytes[2] = {0x02, 0x01};
  std::int32_t value = 0;
  bytes_to_int16(bytes, value, 0);
  EXPECT_EQ(value, 258);
}

}  // namespace
