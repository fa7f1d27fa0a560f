/*
 * Keeps the reference system, zone and datums, turning the datum names into codes on the way. The
 * zone and the reference system are held in two forms, one for use and one as the module gives it.
 */
#include "readers.h"

#include "base/decimal_integer.h"
#include "fixed_texts.h"
#include "reader_texts.h"
#include "reference_codes.h"
#include "text_values.h"

namespace kelvador::sdts::detail {

ReadOutcome read_xref(ReaderContext& context, TransferInfo& info) {
  ReaderSteps steps;
  // Shown in the summary when the module names no reference system.
  steps.start = [&info] { info.projection = texts::no_projection; };
  steps.keep_subfield = [&info](const ReaderWorkArea& work) {
    const std::string& label = work.subfield_label;
    const std::string value = text_copy(work.subfield_value, work.subfield_value.size());
    // The vertical datum stands in field VATT, so it is taken before the test that drops fields
    // other than XREF.
    if (work.subfield_tag == "VATT" && label == "VDAT") info.dem.vertical_datum = vertical_datum_code(value);
    if (work.subfield_tag != "XREF") return;
    if (label == "RSNM") {
      // The projection is limited to projection_length, while reference_system gets the value
      // without that limit.
      info.projection = text_copy(value, projection_length);
      info.reference_system = value;
    }
    if (label == "HDAT") info.dem.horizontal_datum = horizontal_datum_code(value);
    if (label == "ZONE") {
      info.dem.zone = base::decimal_int16(work.subfield_value);
      info.zone_text = value;
    }
  };
  return run_reading_loop(context, context.module_name("XREF.DDF"), plain_reader_texts(texts::xref_read_failure),
                          steps);
}

}  // namespace kelvador::sdts::detail
