// ddf_bytes_copy.h: one fuzz input copied as ddfcopy copies a file: read
// through the reading library and written value by value through its
// writing calls. The copy must read as the input reads (ddfdump's lines),
// and a copy of the copy must hold its bytes. The library opens files by
// name, so the bytes go into a file of a scratch folder made once.
#ifndef KELVADOR_FUZZ_DDF_BYTES_COPY_H
#define KELVADOR_FUZZ_DDF_BYTES_COPY_H

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "support/scratch_folder.h"

namespace fuzz_inputs {

struct CopyOutcome {
  bool copied = false;
  std::string reason;  // why not, when not copied
  // ddfdump's lines for the input and, when copied, the copy.
  std::string input_lines;
  std::string copy_lines;
  // The copy copied again, and whether that second copy holds its bytes.
  bool copied_again = false;
  bool copy_kept = false;
  // Open file descriptors just before and just after.
  int descriptors_before = 0;
  int descriptors_after = 0;
};

class DdfBytesCopy {
 public:
  // Makes the scratch folder; throws when that fails.
  DdfBytesCopy();
  CopyOutcome copy(std::span<const std::uint8_t> bytes);

 private:
  test_support::TempDir folder_;
  std::filesystem::path input_;
  std::filesystem::path copy_;
  std::filesystem::path again_;
};

// The promise a copy breaks, or "" when it keeps them: a copy reads as the
// input reads (ddfdump's lines, so only an input that reads to its end is
// copied) and copies again byte for byte; a reason for every copy refused;
// every file closed again.
std::string copy_fault(const CopyOutcome& outcome);

}  // namespace fuzz_inputs

#endif
