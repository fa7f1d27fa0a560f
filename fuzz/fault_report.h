// fault_report.h: how a fuzz target ends on a broken promise, so that
// libFuzzer keeps the input as a crash.
#ifndef KELVADOR_FUZZ_FAULT_REPORT_H
#define KELVADOR_FUZZ_FAULT_REPORT_H

#include <string>

namespace fuzz_inputs {

// Does nothing for an empty fault; otherwise prints it and aborts.
void abort_on_fault(const std::string& fault);

}  // namespace fuzz_inputs

#endif
