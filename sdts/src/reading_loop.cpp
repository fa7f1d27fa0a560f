/*
 * Opens a module, reads its descriptive record and then its values, and turns a failure at any of
 * these steps into a console text and a noted reason. The step functions return true on success;
 * on false the failure has already been reported, so callers need not report it again. The shared
 * loop is run_reading_loop_of, and run_reading_loop adapts a ReaderSteps to it through
 * FunctionSteps. Failures of the machine are noted apart from those of the transfer, because
 * FailureRecord lets them take over the reason.
 */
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
  // A string_view need not end in a null character, so its length is passed on.
  std::fwrite(text.data(), 1, text.size(), context.console);
  if (into_dem) write_dem_text(context.dem, text);
  context.failures.note(FailureKind::transfer, std::move(reason));
}

// Why the module could not be read to its end.
std::string read_failure_reason(const std::string& name, std::FILE* stream) {
  // The stream must still be open here, since the ISO 8211 layer is asked about it.
  if (iso8211::ddf_record_too_large(stream))
    return "cannot read " + name + ": a data record is larger than " +
           std::to_string(iso8211::ddf_largest_field_area >> 20) + " MiB, more than any module holds";
  return "cannot read " + name + " to its end: a data record is damaged or cut short";
}

// The steps of a reader given as functions, any of them left empty.
class FunctionSteps {
 public:
  // Holds a reference, so the ReaderSteps must outlive this object.
  explicit FunctionSteps(const ReaderSteps& steps) : steps_(steps) {}
  bool takes_values() const { return static_cast<bool>(steps_.keep_values); }
  void start() const { run(steps_.start); }
  void loop_start() const { run(steps_.loop_start); }
  // When values come together, subfield_value in work is not filled, and the data is in the span.
  void keep(const ReaderWorkArea& work, const iso8211::DdfValueSpan& values) const {
    if (steps_.keep_subfield) steps_.keep_subfield(work);
    if (steps_.keep_values) steps_.keep_values(work, values);
  }
  void end_of_record(const ReaderWorkArea& work) const {
    if (steps_.end_of_record) steps_.end_of_record(work);
  }
  // Without a stop function the loop is not asked to end early.
  bool stop() const { return steps_.stop && steps_.stop(); }
  void normal_end() const { run(steps_.normal_end); }
  void after_close() const { run(steps_.after_close); }

 private:
  static void run(const std::function<void()>& step) {
    if (step) step();
  }
  const ReaderSteps& steps_;
};

}  // namespace

bool open_module(ReaderContext& context, const std::string& name, const ReaderTexts& texts, ReaderWorkArea& work) {
  // The ddf functions return nonzero on success.
  if (iso8211::ddf_open(name, 'R', work.interchange_level, work.inline_code_ext, work.ext_charset, work.stream) != 0) {
    return true;
  }
  const int error = iso8211::ddf_open_error();
  std::string text(texts.open_failure);
  text += name;
  text += texts.open_failure_end;
  std::string reason = open_failure_reason(name, work.stream, error);
  // For a missing file the context may know a better reason; an empty answer keeps the general
  // one.
  if (error == ENOENT && context.absent_module_reason) {
    if (std::string absent = context.absent_module_reason(name); !absent.empty()) reason = std::move(absent);
  }
  // A module the machine could not open (no memory, no descriptor, a
  // failing disk) says nothing about the transfer.
  if (is_system_error(error)) context.failures.note(FailureKind::machine, reason);
  // Open failures go to the console but not into the DEM file, whichever reader runs.
  report(context, text, false, std::move(reason));
  return false;
}

// Reads the next subfield into work, or a run of values into the span when values_together is set.
// The tag, leader and status land in work either way.
bool read_next(ReaderContext& context, const std::string& name, const ReaderTexts& texts, ReaderWorkArea& work,
               bool values_together, iso8211::DdfValueSpan& values) {
  bool read = false;
  if (!values_together) {
    read = iso8211::ddf_read_subfield(work.stream, work.subfield_tag, work.leader_id, work.subfield_value,
                                      work.subfield_length, work.read_status) != 0;
  } else if (iso8211::ddf_read_values(work.stream, work.subfield_tag, work.leader_id, values, work.read_status) != 0) {
    // Copied so that steps looking at work find the length in the same place in both modes.
    work.subfield_length = values.length;
    read = true;
  }
  // The reason blames the module for now; if the system failed the read, note_read_error can put
  // the machine's reason in its place.
  if (!read) report(context, texts.read_failure, texts.read_into_dem, read_failure_reason(name, work.stream));
  return read;
}

// Fills in the label and format of the value just read, so it has to follow read_next and come
// before the steps that compare labels.
bool name_value(ReaderContext& context, const std::string& name, const ReaderTexts& texts, ReaderWorkArea& work) {
  if (iso8211::ddf_check_subfield_short(work.stream, work.subfield_tag, work.subfield_label, work.subfield_format,
                                        longest_label) != 0)
    return true;
  report(context, texts.check_failure, texts.check_into_dem,
         "cannot name a value of " + name + ": its field has no description");
  return false;
}

bool read_ddr(ReaderContext& context, const std::string& name, const ReaderTexts& texts, ReaderWorkArea& work) {
  // The record's text goes into subfield_value, which later reads reuse.
  if (iso8211::ddf_read_ddr(work.stream, work.subfield_value, work.read_status) != 0) return true;
  std::string text(texts.ddr_failure);
  if (texts.ddr_failure_shows_status) {
    text += ' ';
    text += std::to_string(work.read_status);
  }
  report(context, text, texts.ddr_into_dem, "cannot read the data descriptive record of " + name);
  return false;
}

// Adds the machine's reason when the system failed a read. It replaces a transfer reason noted
// earlier, so calling it after report works; with no system failure it notes nothing.
void note_read_error(ReaderContext& context, const std::string& name, std::FILE* stream) {
  const iso8211::DdfSystemFailure failure = iso8211::ddf_system_failure(stream);
  if (failure == iso8211::DdfSystemFailure::none) return;
  context.failures.note(FailureKind::machine, system_failure_reason(name, failure));
}

ReadOutcome run_reading_loop(ReaderContext& context, const std::string& module_name, const ReaderTexts& texts,
                             const ReaderSteps& steps) {
  // Both the wrapper and the caller's steps last until the loop returns, which keeps the reference
  // inside valid.
  FunctionSteps function_steps(steps);
  return run_reading_loop_of(context, module_name, texts, function_steps);
}

}  // namespace kelvador::sdts::detail
