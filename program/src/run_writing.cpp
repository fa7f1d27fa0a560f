#include "run_writing.h"

#include <string>

#include "fixed_texts.h"
#include "sdts/dem_values.h"
#include "sdts/grid_checks.h"

namespace kelvador::program {

namespace {

using sdts::FailureKind;
using sdts::with_system_reason;

// Why a DEM that demout finished is still not a complete one, if it is not.
void note_dem_outcome(Conversion& run, const dem::DemOutcome& outcome) {
  sdts::FailureRecord& failures = run.failures;
  if (outcome.store_unreadable)
    failures.note(FailureKind::machine, "cannot read random.fil back: a read or seek of the file failed");
  if (!outcome.complete)
    failures.note(FailureKind::transfer,
                  "the cell store ended before the grid did: the DEM stops after the last whole profile");
  if (outcome.real_not_finite)
    failures.note(FailureKind::transfer,
                  "a coordinate or cell size of the header is not a finite number and was written as 0.0");
  if (outcome.origin_clamped)
    failures.note(FailureKind::transfer,
                  "the grid origin does not fit a whole number of cells (the cell size is too small or too large "
                  "for the coordinates): the profiles would stand in the wrong place");
}

// Closes the DEM's temporary file; what did not arrive there is a failure
// of the machine.
void close_dem_file(Conversion& run) {
  int error = 0;
  if (platform::close_checked(run.dem_stream, error)) return;
  run.failures.note(FailureKind::machine, with_system_reason("cannot write " + run.output_name, error));
}

// What is wrong with the grid and with the store's records, if anything.
void note_grid_problems(Conversion& run) {
  const std::string grid = sdts::grid_problem(run.info);
  if (!grid.empty()) run.failures.note(FailureKind::transfer, grid);
  const std::string store = sdts::store_problem(run.info, run.cells.records, run.cells.past_grid);
  if (!store.empty()) run.failures.note(FailureKind::transfer, store);
}

// Standard output holds all the console text, or the run says it does not.
void console_written(Conversion& run) {
  int error = 0;
  if (platform::flush_checked(run.console, error)) return;
  run.failures.note(FailureKind::output, with_system_reason("cannot write standard output", error));
}

// Puts the DEM under its final name.
void put_dem_in_place(Conversion& run) {
  const int error = run.dem_output.put_in_place();
  if (error == 0) return;
  run.failures.note(FailureKind::output, with_system_reason("cannot write " + run.output_name, error));
}

}  // namespace

bool write_dem(Conversion& run) {
  sdts::TransferInfo& info = run.info;
  extend_title(info, texts::credit);
  print(run, texts::writing_dem);
  const dem::DemValues values =
      sdts::dem_values(info, sdts::grid_void_cells(info, run.cells.records, run.cells.void_records));
  const dem::DemOutcome outcome =
      dem::demout(values, dem::DemStreams{run.dem_stream.get(), run.cell_stream.get(), run.console}, run.record_end);
  close_dem_file(run);
  int error = 0;
  if (!platform::close_checked(run.cell_stream, error))
    run.failures.note(FailureKind::machine, with_system_reason("cannot read random.fil", error));
  note_grid_problems(run);
  note_dem_outcome(run, outcome);
  return run.failures.complete();
}

void end_run(Conversion& run) {
  if (run.dem_stream) close_dem_file(run);
  console_written(run);
  // After the console's text, so that in one file with it the line stands
  // after the report.
  if (run.cells.real_cells > 0) start_error_line(run);
  sdts::report_real_cells(run.cells, run.errors);
  if (!run.failures.keep_dem()) {
    run.dem_output.discard();
    return;
  }
  put_dem_in_place(run);
}

}  // namespace kelvador::program
