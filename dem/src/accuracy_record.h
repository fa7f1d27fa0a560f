// accuracy_record.h: the DEM's last record (logical record type C), which
// states no accuracy figures.
#ifndef KELVADOR_DEM_ACCURACY_RECORD_H
#define KELVADOR_DEM_ACCURACY_RECORD_H

#include "dem_run.h"

namespace kelvador::dem::detail {

void write_accuracy_record(DemRun& run);

}  // namespace kelvador::dem::detail

#endif
