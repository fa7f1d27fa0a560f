/*
 * Judges whether the grid's dimensions are usable and whether the store holds exactly rows times
 * columns records.
 */
#include "grid_checks.h"

#include <cmath>

namespace {

constexpr std::int32_t widest_column_count = 999999;

// Infinity would pass the comparison with 0 alone.
bool is_usable_cell_size(double size) { return std::isfinite(size) && size > 0.0; }

}  // namespace

bool grid_is_sound(const TransferInfo& info) {
  return info.total_rows >= 1 && info.total_columns >= 1 && info.total_columns <= widest_column_count &&
         is_usable_cell_size(info.cell_width) && is_usable_cell_size(info.cell_height);
}

bool store_is_complete(const TransferInfo& info, std::int64_t store_records) {
  // Widened before multiplying: 50000 x 50000 is 2500000000, too large for 32 bits.
  return store_records == static_cast<std::int64_t>(info.total_rows) * info.total_columns;
}
