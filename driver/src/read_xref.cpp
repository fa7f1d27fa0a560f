/*
 * Records the reference system, zone and both datums. The system name and zone are kept in two
 * forms each, and the datums are turned into codes as they arrive.
 */
#include "module_readers.h"

#include "cellstore/decimal_integer.h"
#include "reader_texts.h"
#include "reference_codes.h"
#include "text_values.h"

ReadOutcome read_xref(Conversion& run) {
  TransferInfo& info = run.info;
  ReaderSteps steps;
  // Shown in the summary when the module names no reference system.
  steps.start = [&info] { info.projection = "??1"; };
  steps.keep_subfield = [&info](const ReaderWorkArea& work) {
    const std::string& label = work.subfield_label;
    const std::string value = text_copy(work.subfield_value, work.subfield_value.size());
    // Must stay ahead of the tag test below, which would drop the VATT fields.
    if (work.subfield_tag == "VATT" && label == "VDAT") info.vertical_datum = vertical_datum_code(value);
    if (work.subfield_tag != "XREF") return;
    if (label == "RSNM") {
      // projection is copied with a length constant, while reference_system keeps the whole value.
      info.projection = text_copy(value, projection_length);
      info.reference_system = value;
    }
    if (label == "HDAT") info.horizontal_datum = horizontal_datum_code(value);
    if (label == "ZONE") {
      info.zone = decimal_int16(work.subfield_value);
      info.zone_text = value;
    }
  };
  return run_reading_loop(run, module_path(run, "XREF.DDF"),
                          plain_reader_texts("\nERROR READING DATA RECORD SUBFIELD (IDEN MODULE)"), steps);
}
