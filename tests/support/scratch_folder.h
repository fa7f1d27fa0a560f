// scratch_folder.h: folders of the tests and the fuzz harnesses: a fresh
// one of their own, removed with everything in it when it goes, and the
// listing of a folder.
#ifndef KELVADOR_TESTS_SUPPORT_SCRATCH_FOLDER_H
#define KELVADOR_TESTS_SUPPORT_SCRATCH_FOLDER_H

#include <filesystem>
#include <string>
#include <vector>

namespace test_support {

// A new, empty folder only this user can enter, under $TMPDIR (or /tmp),
// whose name starts with prefix; removed with all it holds when it goes.
class TempDir {
 public:
  // Throws std::system_error when no folder can be made.
  explicit TempDir(const std::string& prefix = "kelvador-test");
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // The folder.
  const std::filesystem::path& path() const { return path_; }
  // The path of a file of that name in the folder.
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

// The names of the entries of folder, sorted.
std::vector<std::string> file_names(const std::filesystem::path& folder);

}  // namespace test_support

#endif
