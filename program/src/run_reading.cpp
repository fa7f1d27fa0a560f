#include "run_reading.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "fixed_texts.h"
#include "sdts/module_readers.h"
#include "sdts/summary.h"
#include "sdts/transfer_checks.h"

namespace kelvador::program {

namespace {

using sdts::FailureKind;

constexpr std::int32_t row_limit = 1700;
constexpr std::int32_t column_limit = 999999;

// More columns than a DEM header holds would print a star for each before
// the run failed at its end: refused here, like too many rows.
bool within_column_limit(Conversion& run) {
  const std::int32_t columns = run.info.dem.total_columns;
  if (columns <= column_limit) return true;
  run.failures.note(FailureKind::transfer, "the transfer has " + std::to_string(columns) + " columns; " +
                                               std::to_string(column_limit) + " is the most a DEM header holds");
  return false;
}

bool within_row_limit(Conversion& run) {
  const std::int32_t rows = run.info.dem.total_rows;
  if (rows <= row_limit) return true;
  std::fprintf(run.console, texts::row_limit_exceeded, static_cast<int>(rows));
  print(run, texts::row_limit_notice);
  run.failures.note(FailureKind::transfer, "the transfer has " + std::to_string(rows) + " rows; " +
                                               std::to_string(row_limit) + " is the most this converter takes");
  return false;
}

// A reference system other than UTM, a zone or a scale factor no grid can
// have would put the DEM in the wrong place: the transfer is refused.
bool description_holds(Conversion& run) {
  for (const std::string& problem :
       {sdts::reference_system_problem(run.info), sdts::zone_problem(run.info), sdts::scale_problem(run.info)}) {
    if (problem.empty()) continue;
    run.failures.note(FailureKind::transfer, problem);
    return false;
  }
  return true;
}

// Where the cell store is made, and how to have it made elsewhere.
std::string store_place_advice() {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::current_path(error);
  return "the cell store random.fil is made in the current folder" + (error ? "" : " (" + folder.string() + ")") +
         ": run kelvador from another folder, one you can write in (BASE and OUTPUT may be paths)";
}

bool cell_store_failed(Conversion& run, std::string reason) {
  print(run, texts::store_open_failure);
  run.failures.note(FailureKind::transfer, std::move(reason));
  return false;
}

// What cells_out could not write, and the store cut to what it wrote.
void finish_cell_store(Conversion& run, platform::StoreFile& store) {
  const int cut = store.finish_writing(run.cells.bytes);
  if (run.cells.error == 0) run.cells.error = cut;
  if (run.cells.error != 0)
    run.failures.note(FailureKind::machine, sdts::with_system_reason("cannot write random.fil", run.cells.error));
}

}  // namespace

bool read_transfer(Conversion& run) {
  sdts::ReaderContext context = reader_context(run);
  if (!sdts::read_modules(context, run.info)) return false;
  extend_title(run.info, "  ");
  extend_title(run.info, run.info.data_id);
  sdts::print_summary(run.info, run.console);
  return within_row_limit(run) && within_column_limit(run) && description_holds(run);
}

bool build_cell_store(Conversion& run, platform::StoreFile& store) {
  print(run, texts::creating_store);
  std::string reason;
  // A store refused for its links may still be the DEM's own file: that
  // reason comes first, and the earlier DEM stays.
  const bool locked = store.lock(run.errors, reason);
  if (store.is_file(run.dem_output)) {
    run.dem_output.discard();
    return cell_store_failed(run, run.output_name +
                                      " and random.fil are one file; the DEM must not replace the cell store");
  }
  if (!locked) return cell_store_failed(run, reason + "; " + store_place_advice());
  sdts::ReaderContext context = reader_context(run);
  run.cells = sdts::cells_out(context, run.info, run.cell_id, store.descriptor());
  finish_cell_store(run, store);
  // A transfer whose cells stand elsewhere than its records say gets no DEM.
  if (run.cells.refused) return false;
  int error = 0;
  run.cell_stream = store.open_for_reading(error);
  if (run.cell_stream) return true;
  reason = sdts::with_system_reason("cannot read random.fil back", error);
  run.failures.note(FailureKind::machine, reason);
  return cell_store_failed(run, std::move(reason));
}

}  // namespace kelvador::program
