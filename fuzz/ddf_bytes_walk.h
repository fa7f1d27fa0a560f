// ddf_bytes_walk.h: one fuzz input walked as one ISO 8211 file, the way
// ddfdump walks a file: open, the data descriptive record, every value of
// every record with its label and format, close. The library opens files by
// name, so the bytes go into one file of a scratch folder made once; the
// walk's lines go to /dev/null.
#ifndef KELVADOR_FUZZ_DDF_BYTES_WALK_H
#define KELVADOR_FUZZ_DDF_BYTES_WALK_H

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/file_handle.h"
#include "support/scratch_folder.h"

namespace fuzz_inputs {

struct WalkOutcome {
  // ddfdump's exit code: 0 when the walk reached the file's last value.
  int result = -1;
  // Open file descriptors just before and just after the walk.
  int descriptors_before = 0;
  int descriptors_after = 0;
};

class DdfBytesWalk {
 public:
  // Makes the scratch folder; throws when that fails.
  DdfBytesWalk();
  WalkOutcome walk(std::span<const std::uint8_t> bytes);

 private:
  test_support::TempDir folder_;
  std::filesystem::path file_;
  kelvador::platform::FileHandle discard_;
};

// The promise a walk breaks, or "" when it keeps them: a result of 0 or 1
// and every file it opened closed again.
std::string walk_fault(const WalkOutcome& outcome);

}  // namespace fuzz_inputs

#endif
