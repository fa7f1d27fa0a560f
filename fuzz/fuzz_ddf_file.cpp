// fuzz_ddf_file: every input is one ISO 8211 file, walked as ddfdump walks it.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/ddf_bytes_walk.h"
#include "fuzz/fault_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static fuzz_inputs::DdfBytesWalk walk;
  fuzz_inputs::abort_on_fault(fuzz_inputs::walk_fault(walk.walk(std::span<const std::uint8_t>(data, size))));
  return 0;
}
