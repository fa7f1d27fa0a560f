// run_report.h: the closing report on the console: the elevations actually
// written, the voids, the grid size and the quad boundary.
#ifndef KELVADOR_DEM_RUN_REPORT_H
#define KELVADOR_DEM_RUN_REPORT_H

#include "dem_run.h"

namespace kelvador::dem::detail {

void print_run_report(const DemRun& run);

}  // namespace kelvador::dem::detail

#endif
