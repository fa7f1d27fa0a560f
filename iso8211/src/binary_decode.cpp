/*
 * Copies four bytes, reversed on request, and moves them into the integer with memcpy, so bytes
 * needs no alignment.
 */
#include "iso8211/ddf.h"

#include <cstring>

namespace kelvador::iso8211 {

std::int32_t bytes_to_int32(const unsigned char* bytes, std::int16_t reverse) {
  unsigned char ordered[4];
  for (int i = 0; i < 4; ++i) ordered[i] = reverse != 0 ? bytes[3 - i] : bytes[i];
  std::int32_t value = 0;
  std::memcpy(&value, ordered, sizeof value);
  return value;
}

}  // namespace kelvador::iso8211
