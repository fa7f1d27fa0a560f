/*
 * Joins two bytes as high * 256 + low; the signed cast then turns FF FE, 65534, into -2.
 */
#include "cell_values.h"

int bytes_to_int16(const unsigned char* bytes, std::int32_t& value, int most_significant_first) {
  const unsigned high = most_significant_first != 0 ? bytes[0] : bytes[1];
  const unsigned low = most_significant_first != 0 ? bytes[1] : bytes[0];
  value = static_cast<std::int16_t>(static_cast<std::uint16_t>(high * 256u + low));
  return 1;
}
