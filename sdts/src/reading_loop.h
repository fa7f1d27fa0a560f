// reading_loop.h: the reading loop that every module reader and cells_out
// run over the subfields of their module.
#ifndef KELVADOR_SDTS_READING_LOOP_H
#define KELVADOR_SDTS_READING_LOOP_H

#include <functional>
#include <string>
#include <string_view>

#include "iso8211/ddf.h"
#include "reader_work_area.h"
#include "sdts/reader_context.h"

namespace kelvador::sdts::detail {

// How a reading loop ended.
enum class ReadOutcome {
  file_end,          // the last subfield of the module was handled
  stopped_on_error,  // a DDR, read or check failure; its text was reported
  stopped_by_step,   // a step's stop said the reading had gone far enough
  not_opened,        // the module could not be opened; its text was reported
};

// The texts a reader reports, and which of them also go into the DEM file.
struct ReaderTexts {
  std::string_view open_failure;      // followed by the module's name
  std::string_view open_failure_end;  // after the module's name
  std::string_view ddr_failure;
  bool ddr_failure_shows_status = false;  // followed by " " and read_status
  std::string_view read_failure;
  std::string_view check_failure;
  bool ddr_into_dem = false;
  bool read_into_dem = false;
  bool check_into_dem = false;
};

// The steps a reader adds to the loop; any may be left empty.
struct ReaderSteps {
  std::function<void()> start;       // before the open
  std::function<void()> loop_start;  // after the DDR was read
  std::function<void(const ReaderWorkArea&)> keep_subfield;
  // In place of keep_subfield: the values handed out together (a raster's
  // cells come a field at a time, ddf_read_values).
  std::function<void(const ReaderWorkArea&, const iso8211::DdfValueSpan&)> keep_values;
  std::function<void(const ReaderWorkArea&)> end_of_record;
  // After each value's steps: true ends the reading there (the module is
  // closed; normal_end is not run).
  std::function<bool()> stop;
  std::function<void()> normal_end;   // only after the last subfield of the file
  std::function<void()> after_close;  // always, once the module was opened
};

// Opens the module named module_name, reads its DDR and every subfield,
// and closes it. Every error text printed also notes why the run fails.
ReadOutcome run_reading_loop(ReaderContext& context, const std::string& module_name, const ReaderTexts& texts,
                             const ReaderSteps& steps);

}  // namespace kelvador::sdts::detail

#endif
