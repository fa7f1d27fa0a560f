// dem_values.h: what the DEM writer takes from the transfer's values.
#ifndef KELVADOR_SDTS_DEM_VALUES_H
#define KELVADOR_SDTS_DEM_VALUES_H

#include <cstdint>

#include "dem/demout.h"
#include "sdts/transfer_info.h"

namespace kelvador::sdts {

// The DEM's share of info as it stands, with the count of the grid's cells
// that are void in the DEM.
dem::DemValues dem_values(const TransferInfo& info, std::int64_t void_cells);

}  // namespace kelvador::sdts

#endif
