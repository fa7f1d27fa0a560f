// header_record.h: the DEM header record (logical record type A).
#ifndef KELVADOR_DEM_HEADER_RECORD_H
#define KELVADOR_DEM_HEADER_RECORD_H

#include <cstdint>

#include "dem_run.h"

// The percent of the grid's cells that are void, rounded half up; 0 for a
// grid without cells.
std::int32_t percent_void(const DemValues& values);

// Written from the values as they stand; nothing in it depends on a check.
void write_header_record(DemRun& run);

#endif
