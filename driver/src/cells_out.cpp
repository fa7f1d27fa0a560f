#include "cells_out.h"

#include <cstdio>
#include <string>
#include <string_view>

#include "cellstore/cell_store_writer.h"
#include "cell_places.h"
#include "cell_values.h"
#include "failure.h"
#include "grid_checks.h"
#include "reading_loop.h"
#include "transfer_location.h"

namespace {

// The DEM's void elevation: every cell at or below it is void in the DEM.
constexpr std::int32_t dem_void_elevation = -9999;

// The store holds the grid's cells and no more: cells beyond them are
// counted, not written, and end the reading.
class GridBound {
 public:
  explicit GridBound(std::int64_t grid_cells) : grid_cells_(grid_cells) {}
  // How many of count cells, after the records the store holds, it takes.
  std::size_t room(std::int64_t records, std::size_t count) {
    const std::int64_t left = records < grid_cells_ ? grid_cells_ - records : 0;
    const std::size_t taken = static_cast<std::uint64_t>(left) < count ? static_cast<std::size_t>(left) : count;
    past_ += static_cast<std::int64_t>(count - taken);
    return taken;
  }
  // Cells the module holds beyond the grid, as far as it was read.
  std::int64_t past() const { return past_; }

 private:
  std::int64_t grid_cells_;
  std::int64_t past_ = 0;
};

ReaderTexts cell_reader_texts() {
  ReaderTexts texts;
  texts.open_failure = "\nCAN'T OPEN CELL VALUES FILE ";
  texts.open_failure_end = ".";
  texts.ddr_failure = "\n*** ERROR READING DDR ***";
  texts.read_failure = "\nERROR READING DATA RECORD SUBFIELD";
  texts.check_failure = "\nERROR CHECKING DATA RECORD SUBFIELD, cells_out";
  texts.ddr_into_dem = true;
  texts.check_into_dem = true;
  return texts;
}

// Two bytes a cell, most significant first.
void store_int16_cells(CellStoreWriter& store, Conversion& run, const unsigned char* bytes, std::size_t count) {
  std::int64_t voids = 0;
  store.append_all(count, [bytes, &voids](std::size_t i) {
    std::int32_t cell_value = 0;
    bytes_to_int16(bytes + 2 * i, cell_value, 1);
    if (cell_value <= dem_void_elevation) ++voids;
    return cell_value;
  });
  run.void_records += voids;
}

// Four bytes a cell, rounded to whole metres; counted, with the ones that
// went in as void.
void store_real_cells(CellStoreWriter& store, Conversion& run, const unsigned char* bytes, std::size_t count) {
  std::int64_t voided = 0;
  std::int64_t voids = 0;
  store.append_all(count, [bytes, &voided, &voids](std::size_t i) {
    std::int16_t cell_value = void_cell;
    if (!round_to_whole_metres(bytes_to_float32(bytes + 4 * i), cell_value)) ++voided;
    if (cell_value <= dem_void_elevation) ++voids;
    return static_cast<std::int32_t>(cell_value);
  });
  run.void_records += voids;
  run.voided_real_cells += voided;
  run.real_cells += static_cast<std::int64_t>(count);
}

// The cells of a span, as far as the grid has room for them.
void store_cells(CellStoreWriter& store, GridBound& bound, Conversion& run, const DdfValueSpan& values) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(values.bytes);
  const std::size_t count = bound.room(store.records(), static_cast<std::size_t>(values.count));
  if (values.length == 2) store_int16_cells(store, run, bytes, count);
  if (values.length == 4) store_real_cells(store, run, bytes, count);
}

// A ROWI or COLI of the record in hand. A record that names a place its
// cells do not land at refuses the transfer.
void check_place(CellPlaces& places, Conversion& run, const ReaderWorkArea& work, const DdfValueSpan& values) {
  if (work.subfield_tag != "CELL") return;
  places.take(work.subfield_label, std::string_view(values.bytes, static_cast<std::size_t>(values.length)));
  std::string problem = places.problem(run.info.module_name);
  if (problem.empty()) return;
  note_failure(run, std::move(problem));
  run.cells_refused = true;
}

}  // namespace

void cells_out(Conversion& run) {
  CellStoreWriter store(run.store_descriptor);
  GridBound bound(grid_cell_count(run.info));
  CellPlaces places(run.info.total_rows, run.info.total_columns);
  ReaderSteps steps;
  // Field tag and label are not looked at: every two-byte binary value is a
  // 16-bit cell, every four-byte one a 32-bit real cell.
  steps.keep_values = [&store, &bound, &places, &run](const ReaderWorkArea& work, const DdfValueSpan& values) {
    if (!is_binary(work)) {
      check_place(places, run, work, values);
      return;
    }
    if (values.length == 2 || values.length == 4) store_cells(store, bound, run, values);
  };
  steps.end_of_record = [&store, &places](const ReaderWorkArea& work) {
    if (work.read_status == DDF_RECORD_END || work.read_status == DDF_FILE_END) places.next_record(store.records());
  };
  steps.stop = [&bound, &run] { return bound.past() > 0 || run.cells_refused; };
  run_reading_loop(run, cell_module_file_name(run.location.prefix, run.info.cell_id), cell_reader_texts(), steps);
  store.flush();
  run.store_records = store.records();
  run.store_bytes = store.bytes_written();
  run.store_error = store.error();
  run.cells_past_grid = bound.past();
}

void report_real_cells(const Conversion& run) {
  if (run.real_cells == 0 || run.errors == nullptr) return;
  std::fprintf(run.errors, "kelvador: %lld cells were 32-bit reals, rounded to whole metres",
               static_cast<long long>(run.real_cells));
  if (run.voided_real_cells > 0) {
    std::fprintf(run.errors, "; %lld of them were not finite or out of range and were written as void (-32767)",
                 static_cast<long long>(run.voided_real_cells));
  }
  std::fputc('\n', run.errors);
}
