// profiles.h: one elevation profile (type B records) per raster column,
// south to north, read back from the cell store.
#ifndef KELVADOR_DEM_PROFILES_H
#define KELVADOR_DEM_PROFILES_H

#include "dem_run.h"

namespace kelvador::dem::detail {

// Prints the progress lines and a star per column. False on the read-error
// path: the store ended before a cell of the grid; its message is printed
// and the column being read gets no profile.
bool write_profiles(DemRun& run);

}  // namespace kelvador::dem::detail

#endif
