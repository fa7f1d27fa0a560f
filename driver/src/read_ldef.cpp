/*
 * Sets the row and column counts that bound the cell store and the place checks in cells_out, so
 * it has to run before that. The values are stored unchecked; grid_is_sound judges them.
 */
#include "module_readers.h"

#include "cellstore/decimal_integer.h"
#include "reader_texts.h"

ReadOutcome read_ldef(Conversion& run) {
  TransferInfo& info = run.info;
  ReaderSteps steps;
  steps.keep_subfield = [&info](const ReaderWorkArea& work) {
    if (work.subfield_tag != "LDEF") return;
    if (work.subfield_label == "NROW") info.total_rows = decimal_int32(work.subfield_value);
    if (work.subfield_label == "NCOL") info.total_columns = decimal_int32(work.subfield_value);
  };
  return run_reading_loop(run, module_path(run, "LDEF.DDF"),
                          dem_reporting_reader_texts("\nCAN'T OPEN 'dem' LDEF FILE "), steps);
}
