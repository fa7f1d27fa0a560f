/*
 * Collects the void and fill values and the elevation range by pairing each DVAL with the RCID
 * read before it. RCID 3 followed by DVAL 1200 sets elev_min to 1200.
 */
#include "module_readers.h"

#include <cstdint>

#include "cellstore/decimal_integer.h"
#include "reader_texts.h"

ReadOutcome read_ddom(Conversion& run) {
  TransferInfo& info = run.info;
  // A DVAL ahead of every RCID belongs to record 0 and is passed over.
  std::int16_t record_number = 0;
  ReaderSteps steps;
  // record_number is captured by reference so that it lasts from one subfield to the next; the
  // loop finishes before it goes out of scope.
  steps.keep_subfield = [&info, &record_number](const ReaderWorkArea& work) {
    if (work.subfield_tag == "DDOM" && work.subfield_label == "RCID") {
      record_number = decimal_int16(work.subfield_value);
    }
    if (work.subfield_label != "DVAL") return;
    const std::int32_t value = decimal_int16(work.subfield_value);
    switch (record_number) {
      case 1: info.void_value = value; break;
      case 2: info.fill_value = value; break;
      case 3: info.elev_min = value; break;
      case 4: info.elev_max = value; break;
      default: break;
    }
  };
  return run_reading_loop(run, module_path(run, "DDOM.DDF"),
                          plain_reader_texts("\nERROR READING DATA RECORD SUBFIELD (AHDR MODULE)"), steps);
}
