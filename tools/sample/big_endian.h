// big_endian.h: binary values as ISO 8211 files of USGS transfers hold
// them, most significant byte first.
#ifndef KELVADOR_TOOLS_BIG_ENDIAN_H
#define KELVADOR_TOOLS_BIG_ENDIAN_H

#include <bit>
#include <cstdint>
#include <string>

namespace big_endian {

// The low 16 bits of value in two bytes.
inline std::string int16(long value) {
  auto bits = static_cast<unsigned long>(value) & 0xFFFFul;
  return {static_cast<char>(bits >> 8), static_cast<char>(bits & 0xFFu)};
}

// The low 32 bits of value in four bytes.
inline std::string int32(long value) {
  auto bits = static_cast<unsigned long>(value) & 0xFFFFFFFFul;
  return {static_cast<char>((bits >> 24) & 0xFFu), static_cast<char>((bits >> 16) & 0xFFu),
          static_cast<char>((bits >> 8) & 0xFFu), static_cast<char>(bits & 0xFFu)};
}

// An IEEE 754 single-precision real in four bytes.
inline std::string float32(float value) { return int32(static_cast<long>(std::bit_cast<std::uint32_t>(value))); }

}  // namespace big_endian

#endif
