/*
 * Runs one DEM export in record order: header, profiles, then the accuracy record and console
 * report only if no column failed to read.
 */
#include "dem/demout.h"

#include "accuracy_record.h"
#include "dem_run.h"
#include "header_record.h"
#include "profiles.h"
#include "run_report.h"

namespace kelvador::dem {

DemOutcome demout(const DemValues& values, const DemStreams& streams, DemRecordEnd record_end) {
  detail::DemRun run(values, streams, record_end);
  // write_profiles adds this origin to each profile's position, so it comes first.
  run.origin = detail::compute_grid_origin(values);
  detail::write_header_record(run);
  const bool complete = detail::write_profiles(run);
  if (complete) {
    detail::write_accuracy_record(run);
    detail::print_run_report(run);
  }
  // Runs after a read error too, so profiles already gathered are still handed over.
  run.dem.flush();
  DemOutcome outcome;
  outcome.complete = complete;
  outcome.real_not_finite = run.dem.non_finite_written();
  outcome.origin_clamped = run.origin.clamped;
  outcome.store_unreadable = run.store.read_failed();
  return outcome;
}

}  // namespace kelvador::dem
