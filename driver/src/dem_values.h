// dem_values.h: what the DEM writer takes from the transfer record.
#ifndef KELVADOR_DRIVER_DEM_VALUES_H
#define KELVADOR_DRIVER_DEM_VALUES_H

#include <cstdint>

#include "dem/demout.h"
#include "transfer_info.h"

// The header and grid values of info, copied as they stand, and the count
// of the grid's cells that are void in the DEM.
DemValues dem_values(const TransferInfo& info, std::int64_t void_cells);

#endif
