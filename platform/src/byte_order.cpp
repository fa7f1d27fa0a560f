/*
 * Tells the machine's byte order by where the top byte of 0x04030201 lies in memory: last gives 0,
 * first gives 1, elsewhere 2.
 */
#include "platform/byte_order.h"

#include <cstring>

namespace kelvador::platform {

std::int16_t probe_byte_order() {
  const std::uint32_t probe = 0x04030201u;
  unsigned char bytes[4];
  std::memcpy(bytes, &probe, sizeof bytes);
  if (bytes[3] == 4) return 0;
  if (bytes[0] == 4) return 1;
  return 2;
}

}  // namespace kelvador::platform
