#include "module_readers.h"

#include <cstdint>
#include <limits>

#include "axis_label.h"
#include "text_values.h"
#include "iso8211/ddf.h"
#include "reader_texts.h"

namespace {

bool is_domain_slot(std::int32_t slot) { return slot >= 0 && slot < 5; }

// Domain points reach the corners SW, NW, NE, SE (points 1 to 4) once each,
// in the order the cursor passes them; it is never reset, so later records
// change no corner already passed.
void apply_corner_rule(TransferInfo& info) {
  while (info.corner_cursor < info.domain_count) {
    switch (info.corner_cursor) {
      case 1: info.sw_x = info.domain_x[1]; info.sw_y = info.domain_y[1]; break;
      case 2: info.nw_x = info.domain_x[2]; info.nw_y = info.domain_y[2]; break;
      case 3: info.ne_x = info.domain_x[3]; info.ne_y = info.domain_y[3]; break;
      case 4: info.se_x = info.domain_x[4]; info.se_y = info.domain_y[4]; break;
      default: break;
    }
    ++info.corner_cursor;
  }
  info.domain_count = 0;
}

}  // namespace

ReadOutcome read_spdm(Conversion& run) {
  TransferInfo& info = run.info;
  ReaderSteps steps;
  steps.loop_start = [&info] { info.domain_count = 1; };
  steps.keep_subfield = [&info](const ReaderWorkArea& work) {
    if (work.subfield_tag != "DMSA") return;
    const std::int32_t slot = info.domain_count;
    if (is_axis_label(work.subfield_label, 'X') && is_domain_slot(slot)) {
      info.domain_x[static_cast<std::size_t>(slot)] = decimal_real(work.subfield_value);
    }
    if (is_axis_label(work.subfield_label, 'Y')) {
      // A pair beyond the five slots is dropped, but still counted.
      if (is_domain_slot(slot)) info.domain_y[static_cast<std::size_t>(slot)] = decimal_real(work.subfield_value);
      if (info.domain_count < std::numeric_limits<std::int32_t>::max()) ++info.domain_count;
    }
  };
  steps.end_of_record = [&info](const ReaderWorkArea& work) {
    if (work.read_status == DDF_RECORD_END || work.read_status == DDF_FILE_END) apply_corner_rule(info);
  };
  return run_reading_loop(run, module_path(run, "SPDM.DDF"),
                          dem_reporting_reader_texts("\nCAN'T OPEN 'dem' SPDM FILE "), steps);
}
