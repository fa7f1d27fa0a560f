#include "reading_loop.h"

#include <cerrno>
#include <string>
#include <utility>

#include "dem_text.h"
#include "iso8211/ddf.h"
#include "open_failure.h"

namespace kelvador::sdts::detail {

namespace {

// The work area's label holds 4999 characters; the readers compare labels
// with names of a few, so a longer one matches nothing and is not spelled.
constexpr std::size_t longest_label = 4999;

// Prints a reader's error text (and writes it into the DEM file where the
// reader does so), and keeps why the run fails.
void report(ReaderContext& context, std::string_view text, bool into_dem, std::string reason) {
  std::fwrite(text.data(), 1, text.size(), context.console);
  if (into_dem) write_dem_text(context.dem, text);
  context.failures.note(FailureKind::transfer, std::move(reason));
}

// Opens the module into work.stream; a stream left there after a failed
// open (an unreadable leader) is the caller's guard's to close.
bool open_module(ReaderContext& context, const std::string& name, const ReaderTexts& texts, ReaderWorkArea& work) {
  if (iso8211::ddf_open(name, 'R', work.interchange_level, work.inline_code_ext, work.ext_charset, work.stream) != 0) {
    return true;
  }
  const int error = iso8211::ddf_open_error();
  std::string text(texts.open_failure);
  text += name;
  text += texts.open_failure_end;
  std::string reason = open_failure_reason(name, work.stream, error);
  if (error == ENOENT && context.absent_module_reason) {
    if (std::string absent = context.absent_module_reason(name); !absent.empty()) reason = std::move(absent);
  }
  // A module the machine could not open (no memory, no descriptor, a
  // failing disk) says nothing about the transfer.
  if (is_system_error(error)) context.failures.note(FailureKind::machine, reason);
  report(context, text, false, std::move(reason));
  return false;
}

// The next value, or with keep_values the next values handed out together.
bool read_next(ReaderWorkArea& work, const ReaderSteps& steps, iso8211::DdfValueSpan& values) {
  if (!steps.keep_values) {
    return iso8211::ddf_read_subfield(work.stream, work.subfield_tag, work.leader_id, work.subfield_value,
                                      work.subfield_length, work.read_status) != 0;
  }
  if (iso8211::ddf_read_values(work.stream, work.subfield_tag, work.leader_id, values, work.read_status) == 0)
    return false;
  work.subfield_length = values.length;
  return true;
}

// Why the module could not be read to its end.
std::string read_failure_reason(const std::string& name, std::FILE* stream) {
  if (iso8211::ddf_record_too_large(stream))
    return "cannot read " + name + ": a data record is larger than " +
           std::to_string(iso8211::ddf_largest_field_area >> 20) + " MiB, more than any module holds";
  return "cannot read " + name + " to its end: a data record is damaged or cut short";
}

// The DDR; false, with the failure reported, when it cannot be read.
bool read_ddr(ReaderContext& context, const std::string& name, const ReaderTexts& texts, ReaderWorkArea& work) {
  if (iso8211::ddf_read_ddr(work.stream, work.subfield_value, work.read_status) != 0) return true;
  std::string text(texts.ddr_failure);
  if (texts.ddr_failure_shows_status) {
    text += ' ';
    text += std::to_string(work.read_status);
  }
  report(context, text, texts.ddr_into_dem, "cannot read the data descriptive record of " + name);
  return false;
}

ReadOutcome read_subfields(ReaderContext& context, const std::string& name, const ReaderTexts& texts,
                           const ReaderSteps& steps, ReaderWorkArea& work) {
  if (!read_ddr(context, name, texts, work)) return ReadOutcome::stopped_on_error;
  if (steps.loop_start) steps.loop_start();
  iso8211::DdfValueSpan values;
  for (;;) {
    if (!read_next(work, steps, values)) {
      report(context, texts.read_failure, texts.read_into_dem, read_failure_reason(name, work.stream));
      return ReadOutcome::stopped_on_error;
    }
    if (iso8211::ddf_check_subfield_short(work.stream, work.subfield_tag, work.subfield_label, work.subfield_format,
                                          longest_label) == 0) {
      report(context, texts.check_failure, texts.check_into_dem,
             "cannot name a value of " + name + ": its field has no description");
      return ReadOutcome::stopped_on_error;
    }
    if (steps.keep_subfield) steps.keep_subfield(work);
    if (steps.keep_values) steps.keep_values(work, values);
    if (steps.end_of_record) steps.end_of_record(work);
    if (steps.stop && steps.stop()) return ReadOutcome::stopped_by_step;
    if (work.read_status == iso8211::DDF_FILE_END) break;
  }
  if (steps.normal_end) steps.normal_end();
  return ReadOutcome::file_end;
}

// A read the system failed looks like the end of the module, or like a
// damaged one; the reading library tells them apart.
void note_read_error(ReaderContext& context, const std::string& name, std::FILE* stream) {
  const iso8211::DdfSystemFailure failure = iso8211::ddf_system_failure(stream);
  if (failure == iso8211::DdfSystemFailure::none) return;
  context.failures.note(FailureKind::machine, system_failure_reason(name, failure));
}

}  // namespace

ReadOutcome run_reading_loop(ReaderContext& context, const std::string& module_name, const ReaderTexts& texts,
                             const ReaderSteps& steps) {
  if (steps.start) steps.start();
  ReaderWorkArea work;
  iso8211::DdfStreamGuard module(work.stream);
  if (!open_module(context, module_name, texts, work)) {
    note_read_error(context, module_name, work.stream);
    return ReadOutcome::not_opened;
  }
  const ReadOutcome outcome = read_subfields(context, module_name, texts, steps, work);
  note_read_error(context, module_name, work.stream);
  module.close();
  if (steps.after_close) steps.after_close();
  return outcome;
}

}  // namespace kelvador::sdts::detail
