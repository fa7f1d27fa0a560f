/*
 * Writes one fuzz input to a file, dumps it to the null device and judges the walk by its exit
 * code and its open descriptors. The null stream is opened once in the constructor and shared by
 * the walks, so it is open at both counts and adds no difference between them.
 */
#include "fuzz/ddf_bytes_walk.h"

#include <cerrno>
#include <system_error>

#include "base/exit_codes.h"
#include "ddfdump/dump_walk.h"
#include "support/file_bytes.h"
#include "support/open_descriptors.h"

namespace fuzz_inputs {

DdfBytesWalk::DdfBytesWalk()
    : folder_("kelvador-fuzz-ddf"), file_(folder_.path() / "INPUT.DDF"), discard_(std::fopen("/dev/null", "wb")) {
  if (!discard_) throw std::system_error(errno, std::generic_category(), "cannot open /dev/null");
}

WalkOutcome DdfBytesWalk::walk(std::span<const std::uint8_t> bytes) {
  test_support::write_file(file_, bytes);
  WalkOutcome outcome;
  outcome.descriptors_before = test_support::open_descriptor_count();
  outcome.result = dump_walk::dump_file(file_.c_str(), discard_.get());
  outcome.descriptors_after = test_support::open_descriptor_count();
  return outcome;
}

std::string walk_fault(const WalkOutcome& outcome) {
  // The exit code is tested first, so a walk that breaks both promises is reported by its code.
  if (outcome.result != kelvador::base::exit_success && outcome.result != kelvador::base::exit_failure)
    return "the walk gave " + std::to_string(outcome.result) + " (0 or 1 expected)";
  if (outcome.descriptors_after != outcome.descriptors_before)
    return "the walk began with " + std::to_string(outcome.descriptors_before) + " open files and ended with " +
           std::to_string(outcome.descriptors_after);
  return "";
}

}  // namespace fuzz_inputs
