// header_record.h: the DEM header record (logical record type A).
#ifndef KELVADOR_DEM_HEADER_RECORD_H
#define KELVADOR_DEM_HEADER_RECORD_H

#include "dem_run.h"

namespace kelvador::dem::detail {

// Written from the values as they stand; nothing in it depends on a check.
void write_header_record(DemRun& run);

}  // namespace kelvador::dem::detail

#endif
