// conversion.h: what one run of the converter carries from step to step.
#ifndef KELVADOR_DRIVER_CONVERSION_H
#define KELVADOR_DRIVER_CONVERSION_H

#include <cstdint>
#include <cstdio>

#include "transfer_info.h"
#include "reader_work_area.h"

struct Conversion {
  TransferInfo info;
  ReaderWorkArea work;
  std::FILE* console = nullptr;
  // A reader or cells_out printed one of its error texts.
  bool error_reported = false;
  // Records cells_out appended to the cell store.
  std::int64_t store_records = 0;
};

#endif
