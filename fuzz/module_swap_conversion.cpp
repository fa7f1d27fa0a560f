/*
 * Runs whole conversions in one scratch folder, with one module file replaced by the input's
 * bytes. The constructor writes the base transfer and keeps a copy of each swappable module. Each
 * conversion then writes the replacement, runs, notes and deletes what the run made, and writes
 * the kept copy back for the next input. The fault check works from the collected outcome alone.
 */
#include "fuzz/module_swap_conversion.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "base/exit_codes.h"
#include "cellstore/cell_record.h"
#include "fuzz/captured_stream.h"
#include "fuzz/working_folder.h"
#include "program/guarded_run.h"
#include "sample/sample_transfer.h"
#include "sample/sdts_module.h"
#include "support/file_bytes.h"
#include "support/open_descriptors.h"

namespace fuzz_inputs {
namespace {

kelvador::platform::FileHandle open_null(const char* mode) {
  kelvador::platform::FileHandle stream(std::fopen("/dev/null", mode));
  if (!stream) throw std::system_error(errno, std::generic_category(), "cannot open /dev/null");
  return stream;
}

std::string dem_file_name() { return std::string(dem_name) + ".dem"; }

// Tries the prefix at the start of each line only. In "a\nkelvador: b" the try at 0 fails, the
// newline is found at 1 and the try at 2 matches; "x kelvador: y" does not count.
bool has_reason_line(const std::string& errors) {
  const std::string start = "kelvador: ";
  for (std::size_t line = 0; line < errors.size();) {
    if (errors.compare(line, start.size(), start) == 0) return true;
    const std::size_t end = errors.find('\n', line);
    if (end == std::string::npos) break;
    line = end + 1;
  }
  return false;
}

}  // namespace

ModuleSwapConversion::ModuleSwapConversion()
    : folder_("kelvador-fuzz-conversion"), input_(open_null("rb")), console_(open_null("wb")) {
  const sample::SampleParameters params = base_transfer();
  // These names are the files that clear_results must spare; anything else in the folder counts as
  // made by a run.
  transfer_files_ = sample::write_sample(params, folder_.path());
  for (std::size_t module = 0; module < swapped_module_codes.size(); ++module) {
    module_paths_.at(module) = folder_.path() / sample::sample_module_name(params.base, swapped_module_codes.at(module));
    originals_.at(module) = test_support::read_existing_file(module_paths_.at(module));
  }
}

ConversionOutcome ModuleSwapConversion::convert_input(std::span<const std::uint8_t> input) {
  // With no selector byte to read, module 0 is replaced by its own bytes, which leaves the
  // transfer unchanged.
  if (input.empty()) return convert(0, test_support::as_bytes(originals_.at(0)));
  return convert(swapped_module(input.front()), input.subspan(1));
}

ConversionOutcome ModuleSwapConversion::convert(std::size_t module, std::span<const std::uint8_t> bytes) {
  const std::filesystem::path& path = module_paths_.at(module);
  test_support::write_file(path, bytes);
  ConversionOutcome outcome = run_here();
  clear_results(outcome);
  test_support::write_file(path, test_support::as_bytes(originals_.at(module)));
  return outcome;
}

ConversionOutcome ModuleSwapConversion::run_here() {
  const std::vector<std::string> arguments = {base_transfer().base, dem_name, sample::cell_id};
  ConversionOutcome outcome;
  CapturedStream errors;
  {
    // The DEM is given by a bare name but looked for in the scratch folder, so the run has to
    // happen there. Both descriptor counts are taken inside this block, so whatever the helper
    // itself holds open is in both.
    const WorkingFolder here(folder_.path());
    outcome.descriptors_before = test_support::open_descriptor_count();
    outcome.exit_code = kelvador::program::guarded_run(arguments, input_.get(), console_.get(), errors.stream());
    outcome.descriptors_after = test_support::open_descriptor_count();
  }
  outcome.errors = errors.text();
  return outcome;
}

// Notes the DEM's size and the strays, then removes all the run made.
void ModuleSwapConversion::clear_results(ConversionOutcome& outcome) {
  std::error_code error;
  const std::filesystem::path dem = folder_.path() / dem_file_name();
  // Without a DEM the size stays -1. If the size cannot be read, file_size returns its largest
  // value, which the cast also turns into -1.
  if (std::filesystem::is_regular_file(dem, error))
    outcome.dem_size = static_cast<long long>(std::filesystem::file_size(dem, error));
  // Paths are collected first and removed after the loop, because it is unspecified whether a
  // directory iterator notices entries deleted while it runs.
  std::vector<std::filesystem::path> made;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    const std::string name = entry.path().filename().string();
    if (std::find(transfer_files_.begin(), transfer_files_.end(), name) != transfer_files_.end()) continue;
    if (name != dem_file_name() && name != kelvador::cellstore::cell_store_name) outcome.strays.push_back(name);
    made.push_back(entry.path());
  }
  for (const std::filesystem::path& path : made) std::filesystem::remove_all(path);
}

std::string conversion_fault(const ConversionOutcome& outcome) {
  using kelvador::base::exit_failure;
  using kelvador::base::exit_success;
  if (outcome.exit_code != exit_success && outcome.exit_code != exit_failure)
    return "exit code " + std::to_string(outcome.exit_code) + " (0 or 1 expected)";
  if (outcome.exit_code == exit_failure && !has_reason_line(outcome.errors))
    return "the run failed without a line starting \"kelvador: \" on standard error; it wrote: " + outcome.errors;
  // A DEM of 2052 bytes is two records and passes; 2050 leaves a remainder of 1024 and fails. Zero
  // has no remainder, so it needs the test of its own.
  if (outcome.exit_code == exit_success && (outcome.dem_size <= 0 || outcome.dem_size % 1026 != 0))
    return "the run succeeded but the DEM is " +
           (outcome.dem_size < 0 ? std::string("missing") : std::to_string(outcome.dem_size) + " bytes long");
  if (outcome.descriptors_after != outcome.descriptors_before)
    return "the run began with " + std::to_string(outcome.descriptors_before) + " open files and ended with " +
           std::to_string(outcome.descriptors_after);
  if (!outcome.strays.empty()) return "the run left " + outcome.strays.front() + " in its folder";
  return "";
}

}  // namespace fuzz_inputs
