#include "readers.h"

#include <array>
#include <cstdint>
#include <limits>

#include "axis_label.h"
#include "fixed_texts.h"
#include "iso8211/ddf.h"
#include "reader_texts.h"
#include "text_values.h"

namespace kelvador::sdts::detail {

namespace {

bool is_domain_slot(std::int32_t slot) { return slot >= 0 && slot < 5; }

// The domain points of the record in hand, and how far the corners have
// been taken from them.
struct DomainPoints {
  std::array<double, 5> x{};
  std::array<double, 5> y{};
  std::int32_t count = 0;
  std::int32_t corner_cursor = 0;
};

// Domain points reach the corners SW, NW, NE, SE (points 1 to 4) once each,
// in the order the cursor passes them; it is never reset, so later records
// change no corner already passed.
void apply_corner_rule(DomainPoints& points, dem::DemValues& dem) {
  while (points.corner_cursor < points.count) {
    switch (points.corner_cursor) {
      case 1: dem.sw_x = points.x[1]; dem.sw_y = points.y[1]; break;
      case 2: dem.nw_x = points.x[2]; dem.nw_y = points.y[2]; break;
      case 3: dem.ne_x = points.x[3]; dem.ne_y = points.y[3]; break;
      case 4: dem.se_x = points.x[4]; dem.se_y = points.y[4]; break;
      default: break;
    }
    ++points.corner_cursor;
  }
  points.count = 0;
}

// A value of DMSA: the X or Y of the point in hand.
void take_point_value(DomainPoints& points, const ReaderWorkArea& work) {
  const std::int32_t slot = points.count;
  if (is_axis_label(work.subfield_label, 'X') && is_domain_slot(slot)) {
    points.x[static_cast<std::size_t>(slot)] = decimal_real(work.subfield_value);
  }
  if (is_axis_label(work.subfield_label, 'Y')) {
    // A pair beyond the five slots is dropped, but still counted.
    if (is_domain_slot(slot)) points.y[static_cast<std::size_t>(slot)] = decimal_real(work.subfield_value);
    if (points.count < std::numeric_limits<std::int32_t>::max()) ++points.count;
  }
}

}  // namespace

ReadOutcome read_spdm(ReaderContext& context, TransferInfo& info) {
  DomainPoints points;
  ReaderSteps steps;
  steps.loop_start = [&points] { points.count = 1; };
  steps.keep_subfield = [&points](const ReaderWorkArea& work) {
    if (work.subfield_tag == "DMSA") take_point_value(points, work);
  };
  steps.end_of_record = [&points, &info](const ReaderWorkArea& work) {
    if (work.read_status == iso8211::DDF_RECORD_END || work.read_status == iso8211::DDF_FILE_END)
      apply_corner_rule(points, info.dem);
  };
  return run_reading_loop(context, context.module_name("SPDM.DDF"),
                          dem_reporting_reader_texts(texts::spdm_open_failure), steps);
}

}  // namespace kelvador::sdts::detail
