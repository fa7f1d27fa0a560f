// fuzz_ddf_copy: every input is one ISO 8211 file, copied as ddfcopy copies
// it: what the reading hands out is written again through the writing
// calls, and must read back the same.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/ddf_bytes_copy.h"
#include "fuzz/fault_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz_inputs::DdfBytesCopy copy;
  fuzz_inputs::abort_on_fault(fuzz_inputs::copy_fault(copy.copy(std::span<const std::uint8_t>(data, size))));
  return 0;
}
