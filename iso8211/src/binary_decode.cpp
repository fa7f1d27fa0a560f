#include "iso8211/ddf.h"

#include <cstring>

int bytes_to_int32(const unsigned char* bytes, std::int32_t& value, std::int16_t reverse) {
  unsigned char ordered[4];
  for (int i = 0; i < 4; ++i) ordered[i] = reverse != 0 ? bytes[3 - i] : bytes[i];
  std::memcpy(&value, ordered, sizeof value);
  return 1;
}
