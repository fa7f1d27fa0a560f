#include "reading_loop.h"

#include <string>

#include "dem_text.h"
#include "iso8211/ddf.h"

namespace {

void report(Conversion& run, std::string_view text, bool into_dem) {
  std::fwrite(text.data(), 1, text.size(), run.console);
  if (into_dem) write_dem_text(run.info.dem_stream.get(), text);
  run.error_reported = true;
}

// Opens the module into work.stream; a stream left there after a failed
// open (an unreadable leader) is the caller's guard's to close.
bool open_module(Conversion& run, const ReaderTexts& texts) {
  ReaderWorkArea& work = run.work;
  if (ddf_open(run.info.module_name, 'R', work.interchange_level, work.inline_code_ext, work.ext_charset,
               work.stream) != 0) {
    return true;
  }
  std::string text(texts.open_failure);
  text += run.info.module_name;
  text += texts.open_failure_end;
  report(run, text, false);
  return false;
}

ReadOutcome read_subfields(Conversion& run, const ReaderTexts& texts, const ReaderSteps& steps) {
  ReaderWorkArea& work = run.work;
  if (ddf_read_ddr(work.stream, work.subfield_value, work.read_status) == 0) {
    std::string text(texts.ddr_failure);
    if (texts.ddr_failure_shows_status) {
      text += ' ';
      text += std::to_string(work.read_status);
    }
    report(run, text, texts.ddr_into_dem);
    return ReadOutcome::stopped_on_error;
  }
  if (steps.loop_start) steps.loop_start();
  for (;;) {
    if (ddf_read_subfield(work.stream, work.subfield_tag, work.leader_id, work.subfield_value,
                          work.subfield_length, work.read_status) == 0) {
      report(run, texts.read_failure, texts.read_into_dem);
      return ReadOutcome::stopped_on_error;
    }
    if (ddf_check_subfield(work.stream, work.subfield_tag, work.subfield_label, work.subfield_format) == 0) {
      report(run, texts.check_failure, texts.check_into_dem);
      return ReadOutcome::stopped_on_error;
    }
    if (steps.keep_subfield) steps.keep_subfield(work);
    if (steps.end_of_record) steps.end_of_record(work);
    if (work.read_status == DDF_FILE_END) break;
  }
  if (steps.normal_end) steps.normal_end();
  return ReadOutcome::file_end;
}

}  // namespace

ReadOutcome run_reading_loop(Conversion& run, std::string_view suffix, const ReaderTexts& texts,
                             const ReaderSteps& steps) {
  run.info.module_name = run.info.base_name;
  run.info.module_name += suffix;
  if (steps.start) steps.start();
  run.work.stream = nullptr;
  DdfStreamGuard module(run.work.stream);
  if (!open_module(run, texts)) return ReadOutcome::not_opened;
  const ReadOutcome outcome = read_subfields(run, texts, steps);
  module.close();
  if (steps.after_close) steps.after_close();
  return outcome;
}
