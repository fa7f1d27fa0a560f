#include "cells_out.h"

#include <string>

#include "cellstore/cell_store_writer.h"
#include "cell_values.h"
#include "reading_loop.h"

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

}  // namespace

void cells_out(Conversion& run) {
  CellStoreWriter store(run.info.cell_stream.get());
  ReaderSteps steps;
  // Field tag and label are not looked at: every two-byte binary value is a cell.
  steps.keep_subfield = [&store](const ReaderWorkArea& work) {
    if (!is_binary(work) || work.subfield_length != 2 || work.subfield_value.size() < 2) return;
    std::int32_t cell_value = 0;
    bytes_to_int16(reinterpret_cast<const unsigned char*>(work.subfield_value.data()), cell_value, 1);
    store.append(static_cast<std::int16_t>(cell_value));
  };
  run_reading_loop(run, "CE" + run.info.cell_id + ".DDF", cell_reader_texts(), steps);
  store.flush();
  run.store_records = store.records();
}
