/*
 * Collects the scale, origin and resolution that turn spatial addresses into ground coordinates.
 * The start step sets neutral values, and the callback overwrites those the module gives.
 * read_rsdf later computes the grid origin from these values and the cell size, so this reader has
 * to run before it.
 */
#include "readers.h"

#include "fixed_texts.h"
#include "reader_texts.h"
#include "text_values.h"

namespace kelvador::sdts::detail {

ReadOutcome read_iref(ReaderContext& context, TransferInfo& info) {
  ReaderSteps steps;
  steps.start = [&info] {
    // With scale 1 and origin 0 an address stands for itself: 1.0 * 500 + 0.0 = 500.
    info.scale_x = 1.0;
    info.scale_y = 1.0;
    info.origin_x = 0.0;
    info.origin_y = 0.0;
  };
  steps.keep_subfield = [&info](const ReaderWorkArea& work) {
    if (work.subfield_tag != "IREF") return;
    const std::string& label = work.subfield_label;
    if (label == "SFAX") {
      info.scale_x = decimal_real(work.subfield_value);
      // The text is kept beside the number, as the module spelled it.
      info.scale_x_text = text_copy(work.subfield_value, work.subfield_value.size());
    }
    if (label == "SFAY") {
      info.scale_y = decimal_real(work.subfield_value);
      info.scale_y_text = text_copy(work.subfield_value, work.subfield_value.size());
    }
    if (label == "XORG") info.origin_x = decimal_real(work.subfield_value);
    if (label == "YORG") info.origin_y = decimal_real(work.subfield_value);
    if (label == "XHRS") info.resolution_x = decimal_real(work.subfield_value);
    if (label == "YHRS") info.resolution_y = decimal_real(work.subfield_value);
  };
  // The cell size is taken only from a module read to its end.
  steps.normal_end = [&info] {
    // If the reading breaks off, the resolutions may already be set while the cell size keeps its
    // earlier value.
    info.dem.cell_width = info.resolution_x;
    info.dem.cell_height = info.resolution_y;
  };
  return run_reading_loop(context, context.module_name("IREF.DDF"), plain_reader_texts(texts::iref_read_failure),
                          steps);
}

}  // namespace kelvador::sdts::detail
