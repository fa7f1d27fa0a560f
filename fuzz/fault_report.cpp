/*
 * Turns a non-empty fault text into a line on standard error and an abort.
 */
#include "fuzz/fault_report.h"

#include <cstdio>
#include <cstdlib>

namespace fuzz_inputs {

void abort_on_fault(const std::string& fault) {
  if (fault.empty()) return;
  std::fprintf(stderr, "kelvador fuzz: %s\n", fault.c_str());
  std::abort();
}

}  // namespace fuzz_inputs
