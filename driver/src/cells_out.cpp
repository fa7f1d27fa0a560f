#include "cells_out.h"

#include <cstdio>
#include <string>

#include "cellstore/cell_store_writer.h"
#include "cell_values.h"
#include "grid_checks.h"
#include "reading_loop.h"
#include "transfer_location.h"

namespace {

// The DEM's void elevation: every cell at or below it is void in the DEM.
constexpr std::int32_t dem_void_elevation = -9999;

// Counts the cells that will be void in the DEM among the store's first
// grid_cells records, the ones the grid holds.
class VoidTally {
 public:
  explicit VoidTally(std::int64_t grid_cells) : grid_cells_(grid_cells) {}
  // How many of count cells, appended to a store that holds records
  // already, still lie in the grid.
  std::size_t in_grid(std::int64_t records, std::size_t count) const {
    if (records >= grid_cells_) return 0;
    const auto left = static_cast<std::uint64_t>(grid_cells_ - records);
    return left < count ? static_cast<std::size_t>(left) : count;
  }
  std::int64_t voids = 0;

 private:
  std::int64_t grid_cells_;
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
void store_int16_cells(CellStoreWriter& store, VoidTally& tally, const unsigned char* bytes, std::size_t count) {
  const std::size_t in_grid = tally.in_grid(store.records(), count);
  std::int64_t voids = 0;
  store.append_all(count, [bytes, in_grid, &voids](std::size_t i) {
    std::int32_t cell_value = 0;
    bytes_to_int16(bytes + 2 * i, cell_value, 1);
    if (i < in_grid && cell_value <= dem_void_elevation) ++voids;
    return cell_value;
  });
  tally.voids += voids;
}

// Four bytes a cell, rounded to whole metres; counted, with the ones that
// went in as void.
void store_real_cells(CellStoreWriter& store, VoidTally& tally, Conversion& run, const unsigned char* bytes,
                      std::size_t count) {
  const std::size_t in_grid = tally.in_grid(store.records(), count);
  std::int64_t voided = 0;
  std::int64_t voids = 0;
  store.append_all(count, [bytes, in_grid, &voided, &voids](std::size_t i) {
    std::int16_t cell_value = void_cell;
    if (!round_to_whole_metres(bytes_to_float32(bytes + 4 * i), cell_value)) ++voided;
    if (i < in_grid && cell_value <= dem_void_elevation) ++voids;
    return static_cast<std::int32_t>(cell_value);
  });
  tally.voids += voids;
  run.voided_real_cells += voided;
  run.real_cells += static_cast<std::int64_t>(count);
}

}  // namespace

void cells_out(Conversion& run) {
  CellStoreWriter store(run.store_descriptor);
  VoidTally tally(grid_cell_count(run.info));
  ReaderSteps steps;
  // Field tag and label are not looked at: every two-byte binary value is a
  // 16-bit cell, every four-byte one a 32-bit real cell.
  steps.keep_values = [&store, &tally, &run](const ReaderWorkArea& work, const DdfValueSpan& values) {
    if (!is_binary(work)) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.bytes);
    const auto count = static_cast<std::size_t>(values.count);
    if (values.length == 2) store_int16_cells(store, tally, bytes, count);
    if (values.length == 4) store_real_cells(store, tally, run, bytes, count);
  };
  run_reading_loop(run, cell_module_file_name(run.location.prefix, run.info.cell_id), cell_reader_texts(), steps);
  store.flush();
  run.store_records = store.records();
  run.store_bytes = store.bytes_written();
  run.store_error = store.error();
  run.void_records = tally.voids;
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
