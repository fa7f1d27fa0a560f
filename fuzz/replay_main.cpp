// The main of a fuzz target in builds without libFuzzer (GCC, the normal
// build): runs the target once on each file named on the command line, so
// an input can be retried anywhere. A fault aborts, as under libFuzzer.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>

#include "base/exit_codes.h"
#include "support/file_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv) {
  try {
    for (int i = 1; i < argc; ++i) {
      const std::string bytes = test_support::read_existing_file(argv[i]);
      const auto input = test_support::as_bytes(bytes);
      LLVMFuzzerTestOneInput(input.data(), input.size());
      std::printf("ran %s (%zu bytes)\n", argv[i], bytes.size());
    }
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "%s\n", failure.what());
    return kelvador::base::exit_failure;
  }
  return kelvador::base::exit_success;
}
