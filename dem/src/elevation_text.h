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

// The six characters of an elevation, then two blanks, so that a text can
// be copied whole (as one 8-byte word) where the next elevation or the
// blanks of the record follow.
struct ElevationText {
  char characters[8];
};

// The text of each 16-bit cell value as a profile holds it: "%6d" of the
// value or, below lowest_elevation, of lowest_elevation. Entry v + 32768
// is the text of v.
const ElevationText* elevation_texts();

}  // namespace kelvador::dem::detail

#endif
