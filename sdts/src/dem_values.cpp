/*
 * Copies the DEM values gathered in info and sets the void count in the copy, so info stays
 * unchanged.
 */
#include "sdts/dem_values.h"

namespace kelvador::sdts {

dem::DemValues dem_values(const TransferInfo& info, std::int64_t void_cells) {
  dem::DemValues values = info.dem;
  values.void_cells = void_cells;
  return values;
}

}  // namespace kelvador::sdts
