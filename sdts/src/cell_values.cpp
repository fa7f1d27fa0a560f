#include "cell_values.h"

#include <bit>
#include <cmath>

namespace kelvador::sdts::detail {

float bytes_to_float32(const unsigned char* bytes) {
  const std::uint32_t bits = (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
                             (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
  return std::bit_cast<float>(bits);
}

bool round_to_whole_metres(float real, std::int16_t& value) {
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
