#include "dem/demout.h"

#include "accuracy_record.h"
#include "dem_run.h"
#include "header_record.h"
#include "profiles.h"
#include "run_report.h"

DemOutcome demout(const DemValues& values, const DemStreams& streams, DemRecordEnd record_end) {
  DemRun run(values, streams, record_end);
  run.origin = compute_grid_origin(values);
  write_header_record(run);
  const bool complete = write_profiles(run);
  if (complete) {
    write_accuracy_record(run);
    print_run_report(run);
  }
  run.dem.flush();
  DemOutcome outcome;
  outcome.complete = complete;
  outcome.real_not_finite = run.dem.non_finite_written();
  outcome.origin_clamped = run.origin.clamped;
  outcome.store_unreadable = run.store.read_failed();
  return outcome;
}
