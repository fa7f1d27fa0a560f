#include "accuracy_record.h"

namespace kelvador::dem::detail {

namespace {

// Availability code, three RMS errors and sample size, for the datum and
// then for the DEM.
constexpr int accuracy_field_count = 10;

}  // namespace

void write_accuracy_record(DemRun& run) {
  RecordBuffer record;
  record.append_blank();
  for (int i = 0; i < accuracy_field_count; ++i) record.append_integer(0);
  write_dem_record(run.dem, record);
}

}  // namespace kelvador::dem::detail
