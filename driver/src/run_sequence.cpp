#include "run_sequence.h"

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "byte_order.h"
#include "cells_out.h"
#include "command_line.h"
#include "console_input.h"
#include "conversion.h"
#include "dem_output.h"
#include "dem/demout.h"
#include "dem_values.h"
#include "failure.h"
#include "grid_checks.h"
#include "iso8211/ddf.h"
#include "module_readers.h"
#include "option_words.h"
#include "program_identity.h"
#include "reference_codes.h"
#include "store_file.h"
#include "summary.h"
#include "transfer_checks.h"
#include "transfer_location.h"

namespace {

constexpr int exit_success = 0;
constexpr int exit_failure = 1;
constexpr std::int32_t row_limit = 1700;
constexpr std::int32_t column_limit = 999999;

void print(std::FILE* console, std::string_view text) { std::fwrite(text.data(), 1, text.size(), console); }

void print_usage(std::FILE* console) {
  print(console, "\nUsage: kelvador (base_input_name) (base_output_file) (cell id)\n ");
  print(console, "    input file:  first 4 character base file name\n");
  print(console, "   output file:  output file without .DEM extension\n");
  print(console, "       cell id:  characters in position 7 and 8 of filename usually L0\n\n");
}

// One of the three inputs: its prompt, and what its answer is.
struct Question {
  std::string_view prompt;
  std::string_view answer_name;
};

constexpr Question base_name_question{"\n\nEnter first 4 charcters of the base SDTS file name:\n ",
                                      "the base input name (the first prompt)"};
constexpr Question output_name_question{"\nEnter base output file name (exclude any extension):\n ",
                                        "the base output file name (the second prompt)"};
constexpr Question cell_id_question{
    "\nEnter the 2 character in position 7 and 8 of the CELL file name, usually L0 :\n ",
    "the cell id (the third prompt)"};

// Argument number index (from 0) if given, else the answer to the prompt.
// False when the input ends before an answer, or when the answer is longer
// than any answer can be.
bool argument_or_prompt(const std::vector<std::string>& arguments, std::size_t index, Conversion& run,
                        std::FILE* input, const Question& question, std::string& answer) {
  if (arguments.size() > index) {
    answer = arguments[index];
    return true;
  }
  print(run.console, question.prompt);
  std::fflush(run.console);
  switch (read_word(input, answer)) {
    case WordRead::answered:
      return true;
    case WordRead::input_ended:
      note_failure(run, "standard input ended with no answer for " + std::string(question.answer_name));
      return false;
    case WordRead::too_long:
      break;
  }
  note_failure(run, "the answer to a prompt is longer than " + std::to_string(longest_word) + " bytes");
  return false;
}

void extend_title(TransferInfo& info, std::string_view text) {
  info.title += text;
  if (info.title.size() > title_length) info.title.resize(title_length);
}

// Opens and closes the module at once; why it failed in reason.
bool module_opens(ReaderWorkArea& work, const std::string& name, std::string& reason) {
  work.stream = nullptr;
  DdfStreamGuard module(work.stream);
  errno = 0;
  if (ddf_open(name, 'R', work.interchange_level, work.inline_code_ext, work.ext_charset, work.stream) != 0) return true;
  reason = open_failure_reason(name, work.stream, errno);
  return false;
}

bool file_exists(const std::string& name) {
  std::error_code ignored;
  return std::filesystem::exists(name, ignored);
}

// Tries the identification module before anything else is asked or made:
// first under the name built from the base name, then wherever the base
// name leads (lower-case names, a catalog, a folder, an archive).
bool identification_module_opens(Conversion& run) {
  TransferInfo& info = run.info;
  info.module_name = info.base_name + "IDEN.DDF";
  std::string reason;
  if (module_opens(run.work, info.module_name, reason)) {
    run.location.prefix = info.base_name;
    return true;
  }
  if (!file_exists(info.module_name)) {
    LocateOutcome found = locate_transfer(info.base_name, ArchiveLimits{});
    reason = found.reason;
    if (found.found && module_opens(run.work, module_file_name(found.location.prefix, "IDEN.DDF"), reason)) {
      run.location = std::move(found.location);
      return true;
    }
  }
  std::fprintf(run.console, "\nCAN'T OPEN 'DEM' IDEN FILE %s", info.module_name.c_str());
  note_failure(run, reason);
  return false;
}

bool create_dem_file(Conversion& run) {
  std::string why;
  if (run.dem_output.create(run.info.output_name, run.info.dem_stream, why)) return true;
  note_failure(run, "cannot create " + run.info.output_name + ": " + why);
  std::fprintf(run.console, "\nERROR OPENING .DEM FILE %sm", run.info.output_name.c_str());
  return false;
}

bool cell_store_failed(Conversion& run, std::string reason) {
  print(run.console, "\nERROR OPENING Random access FILE 'random.fil'\n");
  note_failure(run, std::move(reason));
  return false;
}

// The readers in their fixed order: IREF before RSDF (scale and origin),
// LDEF before the row limit. False when one could not open its module.
bool read_modules(Conversion& run) {
  for (ReadOutcome (*reader)(Conversion&) :
       {read_iden, read_ddom, read_iref, read_xref, read_rsdf, read_spdm, read_ldef}) {
    if (reader(run) == ReadOutcome::not_opened) return false;
  }
  return true;
}

// More columns than a DEM header holds would print a star for each before
// the run failed at its end: refused here, like too many rows.
bool within_column_limit(Conversion& run) {
  if (run.info.total_columns <= column_limit) return true;
  note_failure(run, "the transfer has " + std::to_string(run.info.total_columns) + " columns; " +
                        std::to_string(column_limit) + " is the most a DEM header holds");
  return false;
}

bool within_row_limit(Conversion& run) {
  if (run.info.total_rows <= row_limit) return true;
  std::fprintf(run.console, "%d rows execeed the 1700 limit of the program\n", static_cast<int>(run.info.total_rows));
  print(run.console, "notify me and i'll try to increase the limits.\n");
  note_failure(run, "the transfer has " + std::to_string(run.info.total_rows) + " rows; " +
                        std::to_string(row_limit) + " is the most this converter takes");
  return false;
}

// The header names UTM and the zone: a grid in another system (geographic,
// state plane) would be put in the wrong place, in the wrong units.
bool names_utm(Conversion& run) {
  const std::string other = other_reference_system(run.info.reference_system);
  if (other.empty()) return true;
  note_failure(run, "the transfer's reference system (XREF RSNM) is " + other +
                        "; only UTM grids are converted");
  return false;
}

// A zone or scale factor no grid can have would put the DEM in the wrong
// place: the transfer contradicts itself and is refused.
bool description_holds(Conversion& run) {
  for (const std::string& problem : {zone_problem(run.info), scale_problem(run.info)}) {
    if (problem.empty()) continue;
    note_failure(run, problem);
    return false;
  }
  return true;
}

// The inputs, the identification check and the DEM file. False when the
// run must end.
bool take_inputs(Conversion& run, const std::vector<std::string>& arguments, std::FILE* input) {
  TransferInfo& info = run.info;
  if (arguments.size() < 3) print_usage(run.console);
  if (!argument_or_prompt(arguments, 0, run, input, base_name_question, info.base_name)) return false;
  probe_byte_order(info.host_byte_order);
  if (!identification_module_opens(run)) return false;
  if (!argument_or_prompt(arguments, 1, run, input, output_name_question, info.output_name)) return false;
  info.output_name += ".dem";
  if (!argument_or_prompt(arguments, 2, run, input, cell_id_question, info.cell_id)) return false;
  return create_dem_file(run);
}

// The module readers, the summary and the row limit. False when the run must end.
bool read_transfer(Conversion& run) {
  if (!read_modules(run)) return false;
  extend_title(run.info, "  ");
  extend_title(run.info, run.info.data_id);
  print_summary(run.info, run.console);
  return within_row_limit(run) && within_column_limit(run) && names_utm(run) && description_holds(run);
}

// Fills the cell store and opens it again for reading. False when the run
// must end; a store not written whole fails the run at its end.
bool build_cell_store(Conversion& run, StoreFile& store) {
  print(run.console, "creating random access file \n");
  std::string reason;
  // A store refused for its links may still be the DEM's own file: that
  // reason comes first, and the earlier DEM stays.
  const bool locked = store.lock(run.errors, reason);
  if (store.is_file(run.dem_output)) {
    run.dem_output.discard();
    return cell_store_failed(run, run.info.output_name + " and random.fil are one file; the DEM must not replace the cell store");
  }
  if (!locked) return cell_store_failed(run, reason);
  run.store_descriptor = store.descriptor();
  cells_out(run);
  run.store_descriptor = -1;
  if (!store.finish_writing(run.store_bytes) && run.store_error == 0) run.store_error = errno;
  if (run.store_error != 0) note_system_failure(run, with_system_reason("cannot write random.fil", run.store_error));
  // A transfer whose cells stand elsewhere than its records say gets no DEM.
  if (run.cells_refused) return false;
  run.info.cell_stream = store.open_for_reading();
  if (run.info.cell_stream) return true;
  reason = with_system_reason("cannot read random.fil back", errno);
  note_system_failure(run, reason);
  return cell_store_failed(run, std::move(reason));
}

// Why a DEM that demout finished is still not a complete one, if it is not.
void note_dem_outcome(Conversion& run, const DemOutcome& outcome) {
  if (outcome.store_unreadable)
    note_system_failure(run, "cannot read random.fil back: a read or seek of the file failed");
  if (!outcome.complete)
    note_failure(run, "the cell store ended before the grid did: the DEM stops after the last whole profile");
  if (outcome.real_not_finite)
    note_failure(run, "a coordinate or cell size of the header is not a finite number and was written as 0.0");
  if (outcome.origin_clamped)
    note_failure(run, "the grid origin does not fit a whole number of cells (the cell size is too small or too large "
                      "for the coordinates): the profiles would stand in the wrong place");
}

// Closes the DEM's temporary file; what did not arrive there is a failure
// of the system.
void close_dem_file(Conversion& run) {
  int error = 0;
  if (close_checked(run.info.dem_stream, error)) return;
  note_system_failure(run, with_system_reason("cannot write " + run.info.output_name, error));
}

// Puts the DEM under its final name.
bool put_dem_in_place(Conversion& run) {
  if (run.dem_output.put_in_place()) return true;
  note_failure(run, with_system_reason("cannot write " + run.info.output_name, errno));
  return false;
}

// Writes the DEM and closes both files; true when the DEM is complete and
// every check on the run holds. (A file that could not be written or read
// back whole is a failure of the system, noted in the run.)
bool write_dem(Conversion& run) {
  TransferInfo& info = run.info;
  extend_title(info, credit);
  print(run.console, "writing output dem file \n");
  const DemValues values = dem_values(info, grid_void_cells(info, run.store_records, run.void_records));
  const DemOutcome outcome =
      demout(values, DemStreams{info.dem_stream.get(), info.cell_stream.get(), run.console}, run.record_end);
  close_dem_file(run);
  int error = 0;
  if (!close_checked(info.cell_stream, error))
    note_system_failure(run, with_system_reason("cannot read random.fil", error));
  const std::string grid = grid_problem(info);
  if (!grid.empty()) note_failure(run, grid);
  const std::string store = store_problem(info, run.store_records, run.cells_past_grid);
  if (!store.empty()) note_failure(run, store);
  note_dem_outcome(run, outcome);
  return !run.error_reported && !run.system_failed && outcome.complete && !outcome.real_not_finite &&
         !outcome.origin_clamped && grid.empty() && store.empty();
}

// Standard output holds all the console text, or the run says it does not.
bool console_written(Conversion& run) {
  if (std::fflush(run.console) == 0 && std::ferror(run.console) == 0) return true;
  note_failure(run, with_system_reason("cannot write standard output", errno));
  return false;
}

// The end of every run that got under way: the DEM closed as far as it
// got, the console's text out, and only then the DEM under its final name,
// so that a run a broken pipe ends leaves the old DEM there. Only a
// complete DEM replaces the earlier file; what a failed run wrote is
// thrown away. A complete DEM whose run could not write standard output
// is still put in place.
bool end_run(Conversion& run, bool dem_complete) {
  if (run.info.dem_stream) close_dem_file(run);
  report_real_cells(run);
  const bool console = console_written(run);
  if (!dem_complete || run.system_failed) {
    run.dem_output.discard();
    return false;
  }
  return put_dem_in_place(run) && console;
}

}  // namespace

int run_sequence(const std::vector<std::string>& arguments, std::FILE* input, std::FILE* console,
                 std::FILE* errors) {
  CommandLine line;
  std::string wrong_option;
  if (!parse_command_line(arguments, line, wrong_option)) {
    if (errors != nullptr) std::fprintf(errors, "kelvador: %s\n", wrong_option.c_str());
    return exit_failure;
  }
  if (const std::optional<int> answered = answer_option_word(line.positional, console)) return *answered;
  Conversion run;
  run.console = console;
  run.errors = errors;
  run.record_end = line.record_end;
  print(console, banner());
  StoreFile store;
  bool complete = take_inputs(run, line.positional, input) && read_transfer(run) && build_cell_store(run, store) &&
                  write_dem(run);
  complete = end_run(run, complete) && complete;
  if (!complete) tell_failure(run);
  return complete ? exit_success : exit_failure;
}
