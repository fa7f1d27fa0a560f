// dem_run.h: what one call of demout works with from its first record to
// its last.
#ifndef KELVADOR_DEM_DEM_RUN_H
#define KELVADOR_DEM_DEM_RUN_H

#include <cstdint>
#include <cstdio>

#include "dem/cell_store_reader.h"
#include "dem/grid_origin.h"
#include "dem_file.h"
#include "driver/transfer_info.h"

// Kept across all profiles and printed by the run report.
struct DemCounters {
  std::int64_t missing_count = 0;
  std::int16_t overall_min = 32767;
  std::int16_t overall_max = -32767;
};

struct DemRun {
  DemRun(const TransferInfo& transfer, std::FILE* console_stream)
      : info(transfer),
        console(console_stream),
        dem(transfer.dem_stream.get()),
        store(transfer.cell_stream.get()) {}

  const TransferInfo& info;
  std::FILE* console;
  DemFile dem;
  CellStoreReader store;
  GridOrigin origin;
  DemCounters counters;
};

#endif
