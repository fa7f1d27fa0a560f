// grid_origin.h: where the profiles of the DEM stand on the ground.
#ifndef KELVADOR_DEM_GRID_ORIGIN_H
#define KELVADOR_DEM_GRID_ORIGIN_H

#include <cstdint>

#include "dem/demout.h"

namespace kelvador::dem::detail {

struct GridOrigin {
  double profile_origin_x = 0.0;  // easting of the first profile
  double profile_origin_y = 0.0;  // northing of the southernmost grid row
  // A quotient lay outside what whole_cells can give (not finite, or
  // beyond the 32-bit range): the profiles stand in the wrong place.
  bool clamped = false;
};

// T(v): v truncated toward zero to a signed 32-bit integer; 0 when v is not
// finite, the nearest end of the 32-bit range when it lies beyond it.
std::int32_t whole_cells(double v);

// True when whole_cells(v) is v truncated, not a stand-in.
bool fits_whole_cells(double v);

// Puts the grid on whole multiples of the cell size, rounding half up for
// quotients of zero or more (toward zero for negative ones).
GridOrigin compute_grid_origin(const DemValues& values);

}  // namespace kelvador::dem::detail

#endif
