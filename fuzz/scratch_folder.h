// scratch_folder.h: a folder of the fuzzers' own, made once per process and
// removed with everything in it when its owner goes.
#ifndef KELVADOR_FUZZ_SCRATCH_FOLDER_H
#define KELVADOR_FUZZ_SCRATCH_FOLDER_H

#include <filesystem>
#include <string>

namespace fuzz_inputs {

class ScratchFolder {
 public:
  // Makes a new folder under $TMPDIR (or /tmp) whose name starts with
  // prefix; throws std::system_error when that fails.
  explicit ScratchFolder(const std::string& prefix);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace fuzz_inputs

#endif
