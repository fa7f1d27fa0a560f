#include "reading_loop.h"

#include <cerrno>
#include <string>

#include "dem_text.h"
#include "failure.h"
#include "iso8211/ddf.h"
#include "transfer_location.h"

namespace {

// The work area's label holds 4999 characters; the readers compare labels
// with names of a few, so a longer one matches nothing and is not spelled.
constexpr std::size_t longest_label = 4999;

// Prints a reader's error text (and writes it into the DEM file where the
// reader does so), and keeps why the run fails.
void report(Conversion& run, std::string_view text, bool into_dem, std::string reason) {
  std::fwrite(text.data(), 1, text.size(), run.console);
  if (into_dem) write_dem_text(run.info.dem_stream.get(), text);
  run.error_reported = true;
  note_failure(run, std::move(reason));
}

// Opens the module into work.stream; a stream left there after a failed
// open (an unreadable leader) is the caller's guard's to close.
bool open_module(Conversion& run, const ReaderTexts& texts) {
  ReaderWorkArea& work = run.work;
  const std::string& name = run.info.module_name;
  errno = 0;
  if (ddf_open(name, 'R', work.interchange_level, work.inline_code_ext, work.ext_charset, work.stream) != 0) {
    return true;
  }
  const int error = errno;
  std::string text(texts.open_failure);
  text += name;
  text += texts.open_failure_end;
  std::string reason = open_failure_reason(name, work.stream, error);
  // A module the machine could not open (no memory, no descriptor, a
  // failing disk) says nothing about the transfer.
  if (is_system_error(error)) note_system_failure(run, reason);
  report(run, text, false, std::move(reason));
  return false;
}

// The next value, or with keep_values the next values handed out together.
bool read_next(ReaderWorkArea& work, const ReaderSteps& steps, DdfValueSpan& values) {
  if (!steps.keep_values) {
    return ddf_read_subfield(work.stream, work.subfield_tag, work.leader_id, work.subfield_value, work.subfield_length,
                             work.read_status) != 0;
  }
  if (ddf_read_values(work.stream, work.subfield_tag, work.leader_id, values, work.read_status) == 0) return false;
  work.subfield_length = values.length;
  return true;
}

// Why the module could not be read to its end.
std::string read_failure_reason(const Conversion& run) {
  const std::string& name = run.info.module_name;
  if (ddf_record_too_large(run.work.stream))
    return "cannot read " + name + ": a data record is larger than " + std::to_string(ddf_largest_field_area >> 20) +
           " MiB, more than any module holds";
  return "cannot read " + name + " to its end: a data record is damaged or cut short";
}

ReadOutcome read_subfields(Conversion& run, const ReaderTexts& texts, const ReaderSteps& steps) {
  ReaderWorkArea& work = run.work;
  if (ddf_read_ddr(work.stream, work.subfield_value, work.read_status) == 0) {
    std::string text(texts.ddr_failure);
    if (texts.ddr_failure_shows_status) {
      text += ' ';
      text += std::to_string(work.read_status);
    }
    report(run, text, texts.ddr_into_dem, "cannot read the data descriptive record of " + run.info.module_name);
    return ReadOutcome::stopped_on_error;
  }
  if (steps.loop_start) steps.loop_start();
  DdfValueSpan values;
  for (;;) {
    if (!read_next(work, steps, values)) {
      report(run, texts.read_failure, texts.read_into_dem, read_failure_reason(run));
      return ReadOutcome::stopped_on_error;
    }
    if (ddf_check_subfield_short(work.stream, work.subfield_tag, work.subfield_label, work.subfield_format,
                                 longest_label) == 0) {
      report(run, texts.check_failure, texts.check_into_dem,
             "cannot name a value of " + run.info.module_name + ": its field has no description");
      return ReadOutcome::stopped_on_error;
    }
    if (steps.keep_subfield) steps.keep_subfield(work);
    if (steps.keep_values) steps.keep_values(work, values);
    if (steps.end_of_record) steps.end_of_record(work);
    if (steps.stop && steps.stop()) return ReadOutcome::stopped_by_step;
    if (work.read_status == DDF_FILE_END) break;
  }
  if (steps.normal_end) steps.normal_end();
  return ReadOutcome::file_end;
}

// A read the system failed looks like the end of the module, or like a
// damaged one; the reading library tells them apart.
void note_read_error(Conversion& run) {
  const DdfSystemFailure failure = ddf_system_failure(run.work.stream);
  if (failure == DdfSystemFailure::none) return;
  note_system_failure(run, system_failure_reason(run.info.module_name, failure));
}

}  // namespace

std::string module_path(const Conversion& run, std::string_view suffix) {
  return module_file_name(run.location.prefix, suffix);
}

ReadOutcome run_reading_loop(Conversion& run, std::string module_name, const ReaderTexts& texts,
                             const ReaderSteps& steps) {
  run.info.module_name = std::move(module_name);
  if (steps.start) steps.start();
  run.work.stream = nullptr;
  DdfStreamGuard module(run.work.stream);
  if (!open_module(run, texts)) {
    note_read_error(run);
    return ReadOutcome::not_opened;
  }
  const ReadOutcome outcome = read_subfields(run, texts, steps);
  note_read_error(run);
  module.close();
  if (steps.after_close) steps.after_close();
  return outcome;
}
