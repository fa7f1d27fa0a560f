#include "run_sequence.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "byte_order.h"
#include "cells_out.h"
#include "console_input.h"
#include "conversion.h"
#include "dem/demout.h"
#include "dem_values.h"
#include "cellstore/cell_record.h"
#include "program_identity.h"
#include "grid_checks.h"
#include "iso8211/ddf.h"
#include "module_readers.h"
#include "summary.h"

namespace {

constexpr int exit_success = 0;
constexpr int exit_failure = 1;
constexpr std::int32_t row_limit = 1700;

void print(std::FILE* console, std::string_view text) { std::fwrite(text.data(), 1, text.size(), console); }

void print_usage(std::FILE* console) {
  print(console, "\nUsage: kelvador (base_input_name) (base_output_file) (cell id)\n ");
  print(console, "    input file:  first 4 character base file name\n");
  print(console, "   output file:  output file without .DEM extension\n");
  print(console, "       cell id:  characters in position 7 and 8 of filename usually L0\n\n");
}

// Argument number index (from 0) if given, else the answer to the prompt.
std::string argument_or_prompt(const std::vector<std::string>& arguments, std::size_t index, std::FILE* input,
                               std::FILE* console, std::string_view prompt) {
  if (arguments.size() > index) return arguments[index];
  print(console, prompt);
  std::fflush(console);
  return read_word(input);
}

void extend_title(TransferInfo& info, std::string_view text) {
  info.title += text;
  if (info.title.size() > title_length) info.title.resize(title_length);
}

// Tries the identification module before anything else is asked or made.
bool identification_module_opens(Conversion& run) {
  TransferInfo& info = run.info;
  ReaderWorkArea& work = run.work;
  info.module_name = info.base_name + "IDEN.DDF";
  work.stream = nullptr;
  DdfStreamGuard module(work.stream);
  const bool opened = ddf_open(info.module_name, 'R', work.interchange_level, work.inline_code_ext,
                               work.ext_charset, work.stream) != 0;
  module.close();
  if (!opened) std::fprintf(run.console, "\nCAN'T OPEN 'DEM' IDEN FILE %s", info.module_name.c_str());
  return opened;
}

bool create_dem_file(Conversion& run) {
  run.info.dem_stream.reset(std::fopen(run.info.output_name.c_str(), "wb"));
  if (run.info.dem_stream) return true;
  std::fprintf(run.console, "\nERROR OPENING .DEM FILE %sm", run.info.output_name.c_str());
  return false;
}

bool open_cell_store(Conversion& run, const char* mode) {
  run.info.cell_stream.reset(std::fopen(cell_store_name, mode));
  if (run.info.cell_stream) return true;
  print(run.console, "\nERROR OPENING Random access FILE 'random.fil'\n");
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

bool within_row_limit(const Conversion& run) {
  if (run.info.total_rows <= row_limit) return true;
  std::fprintf(run.console, "%d rows execeed the 1700 limit of the program\n", static_cast<int>(run.info.total_rows));
  print(run.console, "notify me and i'll try to increase the limits.\n");
  return false;
}

// The inputs, the identification check and the DEM file. False when the
// run must end.
bool take_inputs(Conversion& run, const std::vector<std::string>& arguments, std::FILE* input) {
  TransferInfo& info = run.info;
  std::FILE* console = run.console;
  if (arguments.size() < 3) print_usage(console);
  info.base_name = argument_or_prompt(arguments, 0, input, console,
                                      "\n\nEnter first 4 charcters of the base SDTS file name:\n ");
  probe_byte_order(info.host_byte_order);
  if (!identification_module_opens(run)) return false;
  info.output_name = argument_or_prompt(arguments, 1, input, console,
                                        "\nEnter base output file name (exclude any extension):\n ");
  info.output_name += ".dem";
  info.cell_id = argument_or_prompt(arguments, 2, input, console,
                                    "\nEnter the 2 character in position 7 and 8 of the CELL file name, usually L0 :\n ");
  return create_dem_file(run);
}

// The module readers, the summary and the row limit. False when the run must end.
bool read_transfer(Conversion& run) {
  if (!read_modules(run)) return false;
  extend_title(run.info, "  ");
  extend_title(run.info, run.info.data_id);
  print_summary(run.info, run.console);
  return within_row_limit(run);
}

// Fills the cell store and opens it again for reading. False when the run
// must end; store_written tells whether every record reached the file.
bool build_cell_store(Conversion& run, bool& store_written) {
  print(run.console, "creating random access file \n");
  if (!open_cell_store(run, "wb")) return false;
  cells_out(run);
  store_written = close_checked(run.info.cell_stream);
  return open_cell_store(run, "rb");
}

// Writes the DEM and closes both files; true when the DEM is complete and
// every check on the run holds.
bool write_dem(Conversion& run, bool store_written) {
  TransferInfo& info = run.info;
  extend_title(info, credit);
  print(run.console, "writing output dem file \n");
  const bool dem_complete =
      demout(dem_values(info), DemStreams{info.dem_stream.get(), info.cell_stream.get(), run.console});
  const bool dem_written = close_checked(info.dem_stream);
  const bool store_closed = close_checked(info.cell_stream);
  return !run.error_reported && dem_complete && dem_written && store_written && store_closed &&
         grid_is_sound(info) && store_is_complete(info, run.store_records);
}

}  // namespace

int run_sequence(const std::vector<std::string>& arguments, std::FILE* input, std::FILE* console,
                 std::FILE* errors) {
  Conversion run;
  run.console = console;
  run.errors = errors;
  print(console, banner());
  if (!take_inputs(run, arguments, input) || !read_transfer(run)) return exit_failure;
  bool store_written = false;
  const bool complete = build_cell_store(run, store_written) && write_dem(run, store_written);
  report_real_cells(run);
  return complete ? exit_success : exit_failure;
}
