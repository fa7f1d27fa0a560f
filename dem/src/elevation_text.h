// elevation_text.h: the six characters of every elevation a profile holds.
#ifndef KELVADOR_DEM_ELEVATION_TEXT_H
#define KELVADOR_DEM_ELEVATION_TEXT_H

#include <cstddef>
#include <cstdint>

namespace kelvador::dem::detail {

// The lowest elevation a profile holds: the void elevation.
inline constexpr std::int16_t lowest_elevation = -9999;

// Six characters an elevation, no terminator.
inline constexpr std::size_t elevation_width = 6;

// "%6d" of every elevation from lowest_elevation to 32767, made once: the
// text of elevation e starts at (e - lowest_elevation) * elevation_width.
const char* elevation_texts();

}  // namespace kelvador::dem::detail

#endif
