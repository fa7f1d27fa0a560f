/*
 * Reads the scale, origin and cell resolution of the transfer's coordinates. Resolutions wait in
 * their own fields until the loop reports a normal end, and only then become the cell size.
 */
#include "module_readers.h"

#include "text_values.h"
#include "reader_texts.h"

ReadOutcome read_iref(Conversion& run) {
  TransferInfo& info = run.info;
  ReaderSteps steps;
  // The loop calls this before it opens the module, so scale 1 and origin 0 also stand when the
  // open fails.
  steps.start = [&info] {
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
    // The start step does not reset the resolutions: without an XHRS, the value resolution_x
    // already had is passed on.
    info.cell_width = info.resolution_x;
    info.cell_height = info.resolution_y;
  };
  return run_reading_loop(run, module_path(run, "IREF.DDF"),
                          plain_reader_texts("\nERROR READING DATA RECORD SUBFIELD (IDEN MODULE)"), steps);
}
