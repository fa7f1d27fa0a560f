#include "elevation_text.h"

#include <cstddef>
#include <utility>

namespace kelvador::dem::detail {

namespace {

struct ElevationTable {
  ElevationText texts[65536];
};

constexpr std::uint32_t place_values[] = {100000, 10000, 1000, 100, 10, 1};

// The text of the elevation of cell value value, one character per place,
// worked out without loops or calls: the table below is made by the
// compiler, and a compiler allows only so many steps for it.
template <std::size_t... Place>
constexpr ElevationText text_of(std::int32_t value, std::index_sequence<Place...>) {
  const std::int32_t elevation = value < lowest_elevation ? lowest_elevation : value;
  const std::uint32_t magnitude =
      elevation < 0 ? 0u - static_cast<std::uint32_t>(elevation) : static_cast<std::uint32_t>(elevation);
  const std::size_t first_digit = magnitude >= 10000 ? 1
                                  : magnitude >= 1000 ? 2
                                  : magnitude >= 100  ? 3
                                  : magnitude >= 10   ? 4
                                                      : 5;
  const std::size_t sign_place = elevation < 0 ? first_digit - 1 : elevation_width;
  return {{(Place >= first_digit ? static_cast<char>('0' + magnitude / place_values[Place] % 10)
            : Place == sign_place ? '-'
                                  : ' ')...,
           ' ', ' '}};
}

constexpr ElevationTable make_table() {
  ElevationTable table{};
  for (std::int32_t index = 0; index < 65536; ++index)
    table.texts[index] = text_of(index - 32768, std::make_index_sequence<elevation_width>{});
  return table;
}

// Made at compile time: a run pays nothing for it but the pages it touches.
constexpr ElevationTable elevation_table = make_table();

}  // namespace

const ElevationText* elevation_texts() { return elevation_table.texts; }

}  // namespace kelvador::dem::detail
