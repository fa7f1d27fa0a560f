#include "module_readers.h"

#include "cellstore/decimal_integer.h"
#include "text_values.h"
#include "reader_texts.h"

ReadOutcome read_xref(Conversion& run) {
  TransferInfo& info = run.info;
  ReaderSteps steps;
  // Shown in the summary when the module names no reference system.
  steps.start = [&info] { info.projection = "??1"; };
  steps.keep_subfield = [&info](const ReaderWorkArea& work) {
    if (work.subfield_tag != "XREF") return;
    if (work.subfield_label == "RSNM") info.projection = text_copy(work.subfield_value, projection_length);
    if (work.subfield_label == "ZONE") info.zone = decimal_int16(work.subfield_value);
  };
  return run_reading_loop(run, module_path(run, "XREF.DDF"),
                          plain_reader_texts("\nERROR READING DATA RECORD SUBFIELD (IDEN MODULE)"), steps);
}
