/*
 * Lays 0x04030201 out in memory and looks for its top byte, 4: last gives 0, first gives 1.
 */
#include "byte_order.h"

#include <cstring>

int probe_byte_order(std::int16_t& host_byte_order) {
  const std::uint32_t probe = 0x04030201u;
  unsigned char bytes[4];
  std::memcpy(bytes, &probe, sizeof bytes);
  if (bytes[3] == 4) {
    host_byte_order = 0;
  } else if (bytes[0] == 4) {
    host_byte_order = 1;
  } else {
    host_byte_order = 2;
  }
  return 1;
}
