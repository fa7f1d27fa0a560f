// conversion.h: what one run of the converter carries from step to step.
#ifndef KELVADOR_DRIVER_CONVERSION_H
#define KELVADOR_DRIVER_CONVERSION_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "dem/demout.h"
#include "dem_output.h"
#include "reader_work_area.h"
#include "transfer_info.h"
#include "transfer_location.h"

struct Conversion {
  TransferInfo info;
  // The DEM file under its temporary name until the run ends.
  DemOutput dem_output;
  // Where the transfer's modules lie, once the identification module opened.
  TransferLocation location;
  ReaderWorkArea work;
  std::FILE* console = nullptr;
  // Messages that are not part of the console text: standard error.
  std::FILE* errors = nullptr;
  // What follows each record of the DEM (--record-end).
  DemRecordEnd record_end = DemRecordEnd::crlf;
  // A reader or cells_out printed one of its error texts.
  bool error_reported = false;
  // The first reason the run failed for, told on standard error at its end.
  std::string failure;
  // A read or write of a file failed: the DEM is not the file the run
  // would make, and is not put under its final name.
  bool system_failed = false;
  // The cell store's file while cells_out writes it.
  int store_descriptor = -1;
  // Records cells_out appended to the cell store, the bytes that reached
  // it, and the system's error number of a failed write (or 0).
  std::int64_t store_records = 0;
  std::int64_t store_bytes = 0;
  int store_error = 0;
  // Cells of the module beyond the grid's, seen before the reading stopped
  // (the store holds none of them).
  std::int64_t cells_past_grid = 0;
  // A cell record named another place than its cells land at: the
  // transfer is refused.
  bool cells_refused = false;
  // Of the records that hold the grid's cells, the ones void in the DEM.
  std::int64_t void_records = 0;
  // Of those, the cells that were 32-bit reals, and of these the ones that
  // were not finite or out of range and went in as void.
  std::int64_t real_cells = 0;
  std::int64_t voided_real_cells = 0;
};

#endif
