// cell_values.h: decoding the binary cell values of the cell module into
// the signed 16-bit elevations of the cell store.
#ifndef KELVADOR_SDTS_CELL_VALUES_H
#define KELVADOR_SDTS_CELL_VALUES_H

#include <bit>
#include <cmath>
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
// Inline, as the two below: they run for every real cell.
inline float bytes_to_float32(const unsigned char* bytes) {
  const std::uint32_t bits = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                             (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
  return std::bit_cast<float>(bits);
}

// A real elevation in whole metres: the nearest whole number, halves away
// from zero. False, with value void_cell, when the real is not finite or
// the whole number lies outside -32767 .. 32767.
inline bool round_to_whole_metres(float real, std::int16_t& value) {
  value = void_cell;
  // Every float is exactly a double, and std::round is exact on it, so no
  // float artefact (0.49999997 + 0.5 making 1) can move the result.
  const double metres = real;
  if (!std::isfinite(metres)) return false;
  const double whole = std::round(metres);
  if (whole < -32767.0 || whole > 32767.0) return false;
  value = static_cast<std::int16_t>(whole);
  return true;
}

}  // namespace kelvador::sdts::detail

#endif
