/*
 * Reads the LDEF module for two purposes: read_ldef keeps the size of the grid in info, and
 * layer_cell_modules lists the cell modules that the layers name. Both go through the same reading
 * loop and differ in the subfields they keep and in whether errors reach the DEM file.
 */
#include "readers.h"

#include "sdts/module_readers.h"

#include "base/decimal_integer.h"
#include "fixed_texts.h"
#include "reader_texts.h"

namespace kelvador::sdts::detail {

ReadOutcome read_ldef(ReaderContext& context, TransferInfo& info) {
  ReaderSteps steps;
  steps.keep_subfield = [&info](const ReaderWorkArea& work) {
    if (work.subfield_tag != "LDEF") return;
    // With several LDEF records the last NROW and NCOL count.
    if (work.subfield_label == "NROW") info.dem.total_rows = base::decimal_int32(work.subfield_value);
    if (work.subfield_label == "NCOL") info.dem.total_columns = base::decimal_int32(work.subfield_value);
  };
  return run_reading_loop(context, context.module_name("LDEF.DDF"),
                          dem_reporting_reader_texts(texts::ldef_open_failure), steps);
}

}  // namespace kelvador::sdts::detail

namespace kelvador::sdts {

namespace {

std::string without_blanks(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  // For " CEL0 " first is 1 and the last non-blank is 4, so 4 characters are taken.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::vector<std::string> layer_cell_modules(ReaderContext& context) {
  std::vector<std::string> names;
  detail::ReaderSteps steps;
  steps.keep_subfield = [&names](const detail::ReaderWorkArea& work) {
    // Names stay in module order, with duplicates and blank ones (as empty strings) included.
    if (work.subfield_tag == "LDEF" && work.subfield_label == "CMNM") names.push_back(without_blanks(work.subfield_value));
  };
  // Outside a run there is no DEM to write the errors into.
  detail::ReaderTexts quiet = detail::dem_reporting_reader_texts(detail::texts::ldef_open_failure);
  quiet.ddr_into_dem = quiet.read_into_dem = quiet.check_into_dem = false;
  // A list cut short is thrown away, so an empty result means either a failed reading or no CMNM
  // at all; context.failures tells them apart.
  if (detail::run_reading_loop(context, context.module_name("LDEF.DDF"), quiet, steps) != detail::ReadOutcome::file_end)
    names.clear();
  return names;
}

}  // namespace kelvador::sdts
