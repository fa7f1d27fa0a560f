/*
 * Judges the grid that the readers left in info and compares it with the number of cell records
 * stored. The two problem functions return an empty string when they find nothing wrong, otherwise
 * words for the first fault met.
 */
#include "sdts/grid_checks.h"

#include <cmath>

namespace kelvador::sdts {

namespace {

// Infinity would pass the comparison, so it needs the finite test.
bool is_usable_cell_size(double size) { return std::isfinite(size) && size > 0.0; }

}  // namespace

std::string grid_problem(const TransferInfo& info) {
  if (info.dem.total_rows < 1) return "the grid has no rows (LDEF gives " + std::to_string(info.dem.total_rows) + ")";
  if (info.dem.total_columns < 1) return "the grid has no columns (LDEF gives " + std::to_string(info.dem.total_columns) + ")";
  if (!is_usable_cell_size(info.dem.cell_width) || !is_usable_cell_size(info.dem.cell_height))
    return "the cell size (IREF XHRS and YHRS) is not a positive number";
  return {};
}

std::int64_t grid_cell_count(const TransferInfo& info) {
  if (info.dem.total_rows < 1 || info.dem.total_columns < 1) return 0;
  // Widened before multiplying: 50000 rows by 50000 columns is 2,500,000,000 cells, too many for
  // 32 bits.
  return static_cast<std::int64_t>(info.dem.total_rows) * info.dem.total_columns;
}

std::int64_t grid_void_cells(const TransferInfo& info, std::int64_t store_records, std::int64_t void_records) {
  const std::int64_t cells = grid_cell_count(info);
  // Cells without a record count as void: a grid of 100 cells with 90 records, 5 of them void,
  // gives 5 + 10 = 15.
  return store_records < cells ? void_records + (cells - store_records) : void_records;
}

std::string store_problem(const TransferInfo& info, std::int64_t store_records, std::int64_t cells_past_grid) {
  const std::int64_t cells = static_cast<std::int64_t>(info.dem.total_rows) * info.dem.total_columns;
  if (store_records == cells && cells_past_grid == 0) return {};
  // With cells past the grid the sum is a lower bound: 100 stored and 1 past gives "at least 101".
  const std::string held = cells_past_grid > 0 ? "at least " + std::to_string(store_records + cells_past_grid)
                                               : std::to_string(store_records);
  return "the cell module holds " + held + " cells, but the grid of " +
         std::to_string(info.dem.total_rows) + " rows and " + std::to_string(info.dem.total_columns) + " columns has " +
         std::to_string(cells);
}

}  // namespace kelvador::sdts
