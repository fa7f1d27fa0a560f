#include "cells_out.h"

#include <cstdio>
#include <string>

#include "cellstore/cell_store_writer.h"
#include "cell_values.h"
#include "reading_loop.h"
#include "transfer_location.h"

namespace {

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
void store_int16_cells(CellStoreWriter& store, const unsigned char* bytes, std::size_t count) {
  store.append_all(count, [bytes](std::size_t i) {
    std::int32_t cell_value = 0;
    bytes_to_int16(bytes + 2 * i, cell_value, 1);
    return cell_value;
  });
}

// Four bytes a cell, rounded to whole metres; counted, with the ones that
// went in as void.
void store_real_cells(CellStoreWriter& store, Conversion& run, const unsigned char* bytes, std::size_t count) {
  std::int64_t voided = 0;
  store.append_all(count, [bytes, &voided](std::size_t i) {
    std::int16_t cell_value = void_cell;
    if (!round_to_whole_metres(bytes_to_float32(bytes + 4 * i), cell_value)) ++voided;
    return static_cast<std::int32_t>(cell_value);
  });
  run.voided_real_cells += voided;
  run.real_cells += static_cast<std::int64_t>(count);
}

}  // namespace

void cells_out(Conversion& run) {
  CellStoreWriter store(run.store_descriptor);
  ReaderSteps steps;
  // Field tag and label are not looked at: every two-byte binary value is a
  // 16-bit cell, every four-byte one a 32-bit real cell.
  steps.keep_values = [&store, &run](const ReaderWorkArea& work, const DdfValueSpan& values) {
    if (!is_binary(work)) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(values.bytes);
    const auto count = static_cast<std::size_t>(values.count);
    if (values.length == 2) store_int16_cells(store, bytes, count);
    if (values.length == 4) store_real_cells(store, run, bytes, count);
  };
  run_reading_loop(run, cell_module_file_name(run.location.prefix, run.info.cell_id), cell_reader_texts(), steps);
  store.flush();
  run.store_records = store.records();
  run.store_bytes = store.bytes_written();
  run.store_error = store.error();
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
