/*
 * Snaps the grid's south-west corner to whole cells: each coordinate is divided by the cell size,
 * raised by a half, cut to an integer and multiplied back.
 */
#include "grid_origin.h"

#include <cmath>
#include <limits>

namespace kelvador::dem::detail {

std::int32_t whole_cells(double v) {
  // NaN would slip past both range tests below and reach the cast, which is undefined for it.
  if (!std::isfinite(v)) return 0;
  constexpr double highest = std::numeric_limits<std::int32_t>::max();
  constexpr double lowest = std::numeric_limits<std::int32_t>::min();
  if (v >= highest) return std::numeric_limits<std::int32_t>::max();
  if (v <= lowest) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

bool fits_whole_cells(double v) {
  // The open bounds lie one beyond the range, since 2147483647.9 still truncates to 2147483647.
  return std::isfinite(v) && v > static_cast<double>(std::numeric_limits<std::int32_t>::min()) - 1.0 &&
         v < static_cast<double>(std::numeric_limits<std::int32_t>::max()) + 1.0;
}

GridOrigin compute_grid_origin(const DemValues& values) {
  GridOrigin origin;
  const double rows_height = static_cast<double>(values.total_rows) * values.cell_height;
  // With 10 rows of height 30 and origin y 1000: 700 / 30 + 0.5 = 23.83, cut to 23, giving 690.
  const double south_quotient = (values.grid_origin_y - rows_height) / values.cell_height + 0.5;
  const double west_quotient = values.grid_origin_x / values.cell_width + 0.5;
  origin.profile_origin_y = values.cell_height * whole_cells(south_quotient);
  origin.profile_origin_x = values.cell_width * whole_cells(west_quotient);
  origin.clamped = !fits_whole_cells(south_quotient) || !fits_whole_cells(west_quotient);
  return origin;
}

}  // namespace kelvador::dem::detail
