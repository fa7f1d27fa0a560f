// grid_checks.h: the conditions under which a finished run is still not a
// complete DEM, so the exit code must say failure.
#ifndef KELVADOR_SDTS_GRID_CHECKS_H
#define KELVADOR_SDTS_GRID_CHECKS_H

#include <cstdint>
#include <string>

#include "sdts/transfer_info.h"

namespace kelvador::sdts {

// What keeps the grid from giving a DEM, or nothing when it is sound: at
// least one row and one column, and a finite, positive cell size on both
// axes. (Too many rows or columns end the run before the DEM is written.)
std::string grid_problem(const TransferInfo& info);

// The grid's cells, rows x columns; 0 when either is below 1.
std::int64_t grid_cell_count(const TransferInfo& info);

// The grid's cells that are void in the DEM: void_records of the store's
// records that hold grid cells, and every grid cell the store lacks.
std::int64_t grid_void_cells(const TransferInfo& info, std::int64_t store_records, std::int64_t void_records);

// What is wrong with the store's records for the grid (one for every
// cell), or nothing. cells_past_grid: cells of the module seen beyond the
// store's records before the reading stopped, so it holds at least that
// many more.
std::string store_problem(const TransferInfo& info, std::int64_t store_records, std::int64_t cells_past_grid);

}  // namespace kelvador::sdts

#endif
