/*
 * Sorts the DVAL values of the DDOM module by the number of the record they stand in. The callback
 * remembers the last RCID in record_number, so a record's RCID must come before its DVAL.
 */
#include "readers.h"

#include <cstdint>

#include "base/decimal_integer.h"
#include "fixed_texts.h"
#include "reader_texts.h"

namespace kelvador::sdts::detail {

ReadOutcome read_ddom(ReaderContext& context, TransferInfo& info) {
  // A DVAL ahead of every RCID belongs to record 0 and is passed over.
  std::int16_t record_number = 0;
  ReaderSteps steps;
  steps.keep_subfield = [&info, &record_number](const ReaderWorkArea& work) {
    if (work.subfield_tag == "DDOM" && work.subfield_label == "RCID") {
      record_number = base::decimal_int16(work.subfield_value);
    }
    if (work.subfield_label != "DVAL") return;
    const std::int32_t value = base::decimal_int16(work.subfield_value);
    // RCID 3 followed by DVAL 120 sets elev_min to 120; values of records other than 1 to 4 are
    // dropped.
    switch (record_number) {
      case 1: info.void_value = value; break;
      case 2: info.fill_value = value; break;
      case 3: info.dem.elev_min = value; break;
      case 4: info.dem.elev_max = value; break;
      default: break;
    }
  };
  return run_reading_loop(context, context.module_name("DDOM.DDF"), plain_reader_texts(texts::ddom_read_failure),
                          steps);
}

}  // namespace kelvador::sdts::detail
