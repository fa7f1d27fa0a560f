// Two-byte cell values and their 9-byte records in the cell store.
#include "cellstore/cell_record.h"

#include <gtest/gtest.h>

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

TEST(CellStore, FlagZeroTakesTheSecondByteAsHighByte) {
  const unsigned char bytes[2] = {0x02, 0x01};
  EXPECT_EQ(bytes_to_int16(bytes, 0), 258);
}

}  // namespace
