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

// The parts of the loop that do not depend on the steps. Each prints the
// error text of its failure (texts) and notes why the run fails.

// Opens the module into work.stream; a stream left there after a failed
// open (an unreadable leader) is the caller's guard's to close.
bool open_module(ReaderContext& context, const std::string& name, const ReaderTexts& texts, ReaderWorkArea& work);
// Reads the DDR.
bool read_ddr(ReaderContext& context, const std::string& name, const ReaderTexts& texts, ReaderWorkArea& work);
// The next value, or with values_together the next values ddf_read_values
// hands out together; false when the module cannot be read on.
bool read_next(ReaderContext& context, const std::string& name, const ReaderTexts& texts, ReaderWorkArea& work,
               bool values_together, iso8211::DdfValueSpan& values);
// The label and format of the value just read, into work.
bool name_value(ReaderContext& context, const std::string& name, const ReaderTexts& texts, ReaderWorkArea& work);
// Notes a read of the module that the system failed, which the results
// alone cannot tell from its end or from damage.
void note_read_error(ReaderContext& context, const std::string& name, std::FILE* stream);

// run_reading_loop with steps of a type of their own, called directly
// rather than through functions: cells_out's, which run for every field of
// the cell module. Steps has takes_values() (the values of a field come
// together, ddf_read_values), start(), loop_start(), keep(work, values),
// end_of_record(work), stop(), normal_end() and after_close(), as in
// ReaderSteps.
template <typename Steps>
ReadOutcome read_subfields(ReaderContext& context, const std::string& name, const ReaderTexts& texts, Steps& steps,
                           ReaderWorkArea& work) {
  if (!read_ddr(context, name, texts, work)) return ReadOutcome::stopped_on_error;
  steps.loop_start();
  iso8211::DdfValueSpan values;
  for (;;) {
    if (!read_next(context, name, texts, work, steps.takes_values(), values) ||
        !name_value(context, name, texts, work))
      return ReadOutcome::stopped_on_error;
    steps.keep(work, values);
    steps.end_of_record(work);
    if (steps.stop()) return ReadOutcome::stopped_by_step;
    if (work.read_status == iso8211::DDF_FILE_END) break;
  }
  steps.normal_end();
  return ReadOutcome::file_end;
}

template <typename Steps>
ReadOutcome run_reading_loop_of(ReaderContext& context, const std::string& module_name, const ReaderTexts& texts,
                                Steps& steps) {
  steps.start();
  ReaderWorkArea work;
  iso8211::DdfStreamGuard module(work.stream);
  if (!open_module(context, module_name, texts, work)) {
    note_read_error(context, module_name, work.stream);
    return ReadOutcome::not_opened;
  }
  const ReadOutcome outcome = read_subfields(context, module_name, texts, steps, work);
  note_read_error(context, module_name, work.stream);
  module.close();
  steps.after_close();
  return outcome;
}

}  // namespace kelvador::sdts::detail

#endif
