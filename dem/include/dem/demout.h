// demout.h: writes the whole USGS DEM file from TransferInfo and the cell store.
#ifndef KELVADOR_DEM_DEMOUT_H
#define KELVADOR_DEM_DEMOUT_H

#include <cstdio>

#include "driver/transfer_info.h"

// Writes the header record, one profile per column, the accuracy record
// into info.dem_stream, reading cells from info.cell_stream (open for
// reading), and prints the progress and the run report on console. Leaves
// both streams open. Returns false when the store ended before the grid
// did (read-error path: no accuracy record, no report) or when a real that
// was not finite had to be written as 0.0.
bool demout(const TransferInfo& info, std::FILE* console);

#endif
