/*
 * Copies one fuzz input twice and judges what came of it. The bytes go into the input file, a
 * first copy is made from that and, if it succeeds, a second copy from the first. Dumps of the
 * input and the first copy are kept as text in the outcome, which the fault check then reads
 * without touching a file itself.
 */
#include "fuzz/ddf_bytes_copy.h"

#include <system_error>

#include "ddfcopy/copy_walk.h"
#include "ddfdump/dump_walk.h"
#include "fuzz/captured_stream.h"
#include "support/file_bytes.h"
#include "support/open_descriptors.h"

namespace fuzz_inputs {
namespace {

// ddfdump's lines for the file at path.
std::string dump_lines(const std::filesystem::path& path) {
  CapturedStream out;
  dump_walk::dump_file(path.c_str(), out.stream());
  return out.text();
}

}  // namespace

DdfBytesCopy::DdfBytesCopy()
    : folder_("kelvador-fuzz-copy"),
      input_(folder_.path() / "INPUT.DDF"),
      copy_(folder_.path() / "COPY.DDF"),
      again_(folder_.path() / "AGAIN.DDF") {}

CopyOutcome DdfBytesCopy::copy(std::span<const std::uint8_t> bytes) {
  test_support::write_file(input_, bytes);
  // The folder is reused from input to input, so copies left by the previous one go first; a copy
  // that isn't there is no error.
  std::error_code ignored;
  std::filesystem::remove(copy_, ignored);
  std::filesystem::remove(again_, ignored);
  CopyOutcome outcome;
  outcome.descriptors_before = test_support::open_descriptor_count();
  outcome.copied = copy_walk::copy_file(input_.string(), copy_.string(), outcome.reason);
  outcome.input_lines = dump_lines(input_);
  if (outcome.copied) {
    outcome.copy_lines = dump_lines(copy_);
    // The second copy gets a reason of its own, so outcome.reason still speaks of the first.
    std::string reason;
    outcome.copied_again = copy_walk::copy_file(copy_.string(), again_.string(), reason);
    outcome.copy_kept =
        outcome.copied_again && test_support::read_existing_file(copy_) == test_support::read_existing_file(again_);
  }
  outcome.descriptors_after = test_support::open_descriptor_count();
  return outcome;
}

std::string copy_fault(const CopyOutcome& outcome) {
  if (outcome.descriptors_after != outcome.descriptors_before)
    return "the copy began with " + std::to_string(outcome.descriptors_before) + " open files and ended with " +
           std::to_string(outcome.descriptors_after);
  // A refused copy is judged by its reason alone, because the fields about the copy were not
  // filled in.
  if (!outcome.copied) return outcome.reason.empty() ? "a copy failed without a reason" : "";
  // The input's path is the only thing that differs between the two walks.
  if (outcome.copy_lines != outcome.input_lines) return "the copy reads otherwise than the input";
  if (!outcome.copied_again) return "the copy could not be copied again";
  if (!outcome.copy_kept) return "a copy of the copy holds other bytes";
  return "";
}

}  // namespace fuzz_inputs
