// dem_run.h: what one call of demout works with from its first record to
// its last.
#ifndef KELVADOR_DEM_DEM_RUN_H
#define KELVADOR_DEM_DEM_RUN_H

#include <cstdint>
#include <cstdio>

#include "cellstore/cell_store_reader.h"
#include "dem/demout.h"
#include "dem_file.h"
#include "grid_origin.h"

namespace kelvador::dem::detail {

// Kept across all profiles and printed by the run report.
struct DemCounters {
  std::int64_t missing_count = 0;
  std::int16_t overall_min = 32767;
  std::int16_t overall_max = -32767;
};

struct DemRun {
  DemRun(const DemValues& dem_values, const DemStreams& streams, DemRecordEnd record_end)
      : values(dem_values),
        console(streams.console),
        dem(streams.dem, record_end),
        store(streams.cell_store, dem_values.total_rows, dem_values.total_columns) {}

  const DemValues& values;
  std::FILE* console;
  DemFile dem;
  cellstore::CellStoreReader store;
  GridOrigin origin;
  DemCounters counters;
};

}  // namespace kelvador::dem::detail

#endif
