// working_folder.h: the process's working folder changed for one scope.
// A conversion writes its cell store where it runs, so a harness runs it in
// its scratch folder and comes back, whatever way the run ends.
#ifndef KELVADOR_FUZZ_WORKING_FOLDER_H
#define KELVADOR_FUZZ_WORKING_FOLDER_H

#include <filesystem>

namespace fuzz_inputs {

class WorkingFolder {
 public:
  // Changes into folder; throws std::system_error when it cannot.
  explicit WorkingFolder(const std::filesystem::path& folder);
  // Back to the folder the process was in.
  ~WorkingFolder();
  WorkingFolder(const WorkingFolder&) = delete;
  WorkingFolder& operator=(const WorkingFolder&) = delete;

 private:
  int previous_ = -1;
};

}  // namespace fuzz_inputs

#endif
