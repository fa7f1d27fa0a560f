#include "elevation_text.h"

#include <cstddef>
#include <cstdint>

#include "base/decimal_integer.h"

namespace kelvador::dem::detail {

namespace {

struct ElevationTable {
  ElevationText texts[65536];
};

// The text of the elevation of cell value value: below the lowest
// elevation, that of the lowest.
constexpr ElevationText text_of(std::int32_t value) {
  return base::right_justified_text<ElevationText, elevation_width, ' ', ' '>(
      value < lowest_elevation ? lowest_elevation : value);
}

constexpr ElevationTable make_table() {
  ElevationTable table{};
  for (std::int32_t index = 0; index < 65536; ++index)
    table.texts[index] = text_of(index - 32768);
  return table;
}

// Made at compile time: a run pays nothing for it but the pages it touches.
constexpr ElevationTable elevation_table = make_table();

}  // namespace

const ElevationText* elevation_texts() { return elevation_table.texts; }

}  // namespace kelvador::dem::detail
