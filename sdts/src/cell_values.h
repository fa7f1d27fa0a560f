// cell_values.h: decoding the binary cell values of the cell module into
// the signed 16-bit elevations of the cell store.
#ifndef KELVADOR_SDTS_CELL_VALUES_H
#define KELVADOR_SDTS_CELL_VALUES_H

#include <cstdint>

namespace kelvador::sdts::detail {

// The code of a cell without an elevation, as USGS transfers write it.
inline constexpr std::int16_t void_cell = -32767;

// Two bytes as a signed 16-bit value, widened with its sign. With
// most_significant_first nonzero the first byte is the high byte. Inline:
// it runs for every cell.
inline std::int32_t bytes_to_int16(const unsigned char* bytes, int most_significant_first) {
  const unsigned high = most_significant_first != 0 ? bytes[0] : bytes[1];
  const unsigned low = most_significant_first != 0 ? bytes[1] : bytes[0];
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(high * 256u + low));
}

// Four bytes, most significant first, as an IEEE 754 single-precision real.
float bytes_to_float32(const unsigned char* bytes);

// A real elevation in whole metres: the nearest whole number, halves away
// from zero. False, with value void_cell, when the real is not finite or
// the whole number lies outside -32767 .. 32767.
bool round_to_whole_metres(float real, std::int16_t& value);

}  // namespace kelvador::sdts::detail

#endif
