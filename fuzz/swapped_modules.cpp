/*
 * Finds a module code by linear search, so CEL0 gives 7 and an unlisted code 8, and fixes the base
 * transfer's parameters.
 */
#include "fuzz/swapped_modules.h"

namespace fuzz_inputs {

std::size_t swapped_module_index(std::string_view code) {
  std::size_t index = 0;
  while (index < swapped_module_codes.size() && code != swapped_module_codes.at(index)) ++index;
  return index;
}

sample::SampleParameters base_transfer() {
  sample::SampleParameters params;
  params.rows = 12;
  params.columns = 10;
  params.seed = 1;
  params.base = "SMPL";
  return params;
}

}  // namespace fuzz_inputs
