#include "elevation_text.h"

#include <array>
#include <cstddef>

#include "base/decimal_integer.h"


namespace kelvador::dem::detail {

namespace {

constexpr std::size_t width = elevation_width;
constexpr std::size_t count = 32767 - lowest_elevation + 1;

using ElevationTable = std::array<char, count * width>;

ElevationTable make_table() {
  ElevationTable table{};
  for (std::size_t i = 0; i < count; ++i)
    base::write_right_justified(static_cast<std::int32_t>(i) + lowest_elevation, table.data() + i * width, width);
  return table;
}

}  // namespace

const char* elevation_texts() {
  static const ElevationTable table = make_table();
  return table.data();
}

}  // namespace kelvador::dem::detail
