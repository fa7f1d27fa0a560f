// fuzz_conversion: every input is one module of a small valid transfer (its
// first byte says which, the rest are the module's bytes), converted as the
// program converts.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/fault_report.h"
#include "fuzz/module_swap_conversion.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz_inputs::ModuleSwapConversion conversion;
  const fuzz_inputs::ConversionOutcome outcome = conversion.convert_input(std::span<const std::uint8_t>(data, size));
  fuzz_inputs::abort_on_fault(fuzz_inputs::conversion_fault(outcome));
  return 0;
}
