// Decoding four-byte binary values.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "iso8211/ddf.h"

using namespace kelvador::iso8211;

namespace {

// Looks at the lowest-addressed byte of a 32-bit 1, which is 1 only where the low byte is stored
// first.
bool host_is_little_endian() {
  std::uint32_t probe = 1;
  return *reinterpret_cast<unsigned char*>(&probe) == 1;
}

TEST(BytesToInt32, ReadsMostSignificantFirstWhenReversedOnALittleEndianHost) {
  if (!host_is_little_endian()) GTEST_SKIP() << "examples are for a host that stores the low byte first";
  struct Case {
    unsigned char bytes[4];
    std::int16_t reverse;
    std::int32_t expected;
  };
  // With reverse 1, 00 00 01 02 gives 1 * 256 + 2 = 258; with 0 the same value needs its bytes
  // mirrored. Rows of four FF bytes give -1 in either order.
  const Case cases[] = {
      {{0x00, 0x00, 0x01, 0x02}, 1, 258},
      {{0x02, 0x01, 0x00, 0x00}, 0, 258},
      {{0xFF, 0xFF, 0xFF, 0xFE}, 1, -2},
      {{0x80, 0x00, 0x00, 0x00}, 1, std::numeric_limits<std::int32_t>::min()},
      {{0xFF, 0xFF, 0xFF, 0xFF}, 0, -1},
      {{0xFF, 0xFF, 0xFF, 0xFF}, 7, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(bytes_to_int32(c.bytes, c.reverse), c.expected);
  }
}

}  // namespace
