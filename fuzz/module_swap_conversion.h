// module_swap_conversion.h: one fuzz input run as a whole conversion. The
// input's first byte picks one of the eight modules of a small valid
// transfer, the rest of the input stands in for that module's file, and
// the conversion runs in-process as the program runs it, in a scratch
// folder made once. Afterwards the folder holds the valid transfer again
// and nothing else.
#ifndef KELVADOR_FUZZ_MODULE_SWAP_CONVERSION_H
#define KELVADOR_FUZZ_MODULE_SWAP_CONVERSION_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "fuzz/swapped_modules.h"
#include "platform/file_handle.h"
#include "support/scratch_folder.h"

namespace fuzz_inputs {

// What one conversion did, as far as its promises go.
struct ConversionOutcome {
  int exit_code = -1;
  // What the run wrote on standard error.
  std::string errors;
  // The DEM's size, or -1 when there is none.
  long long dem_size = -1;
  // Open file descriptors just before and just after the run.
  int descriptors_before = 0;
  int descriptors_after = 0;
  // Files the run left in its folder besides the DEM and the cell store.
  std::vector<std::string> strays;
};

class ModuleSwapConversion {
 public:
  // Makes the scratch folder and writes the base transfer into it; throws
  // when that fails.
  ModuleSwapConversion();

  // Runs one input: its first byte picks the module, the rest replaces it.
  // An empty input converts the transfer as it is.
  ConversionOutcome convert_input(std::span<const std::uint8_t> input);

  // Runs the conversion with module (an index of swapped_module_codes)
  // replaced by bytes.
  ConversionOutcome convert(std::size_t module, std::span<const std::uint8_t> bytes);

  // The base transfer's own bytes of a module.
  const std::string& original_module(std::size_t module) const { return originals_.at(module); }

 private:
  ConversionOutcome run_here();
  void clear_results(ConversionOutcome& outcome);

  test_support::TempDir folder_;
  std::vector<std::string> transfer_files_;
  std::array<std::filesystem::path, swapped_module_codes.size()> module_paths_;
  std::array<std::string, swapped_module_codes.size()> originals_;
  kelvador::platform::FileHandle input_;
  kelvador::platform::FileHandle console_;
};

// The promise an outcome breaks, or "" when it keeps them all: exit code 0
// or 1; a failed run says why on a line of its own starting "kelvador: ";
// a successful one leaves a DEM of whole 1026-byte records; every file the
// run opened is closed; nothing but the DEM and the cell store is left.
std::string conversion_fault(const ConversionOutcome& outcome);

}  // namespace fuzz_inputs

#endif
