// grid_checks.h: the conditions under which a finished run is still not a
// complete DEM, so the exit code must say failure.
#ifndef KELVADOR_DRIVER_GRID_CHECKS_H
#define KELVADOR_DRIVER_GRID_CHECKS_H

#include <cstdint>

#include "transfer_info.h"

// At least one row and one column, no more columns than a 6-column integer
// field holds, and a finite, positive cell size on both axes.
bool grid_is_sound(const TransferInfo& info);

// One store record for every cell of the grid.
bool store_is_complete(const TransferInfo& info, std::int64_t store_records);

#endif
