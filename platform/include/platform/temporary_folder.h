// temporary_folder.h: a private folder for the files of one run, removed
// with everything in it when the run ends.
#ifndef KELVADOR_PLATFORM_TEMPORARY_FOLDER_H
#define KELVADOR_PLATFORM_TEMPORARY_FOLDER_H

#include <memory>
#include <string>
#include <string_view>

namespace kelvador::platform {

// A folder made for one run, removed with what it holds.
class TemporaryFolder {
  // Only make() has a folder to hand the constructor.
  struct Made {
    std::string path;
  };

 public:
  // Makes a new folder only this user can enter (mkdtemp, under $TMPDIR or
  // /tmp); null with the reason in error when that fails.
  static std::unique_ptr<TemporaryFolder> make(std::string& error);
  explicit TemporaryFolder(Made made) : path_(std::move(made.path)) {}
  // Removes the folder and all that is in it.
  ~TemporaryFolder();
  TemporaryFolder(const TemporaryFolder&) = delete;
  TemporaryFolder& operator=(const TemporaryFolder&) = delete;

  const std::string& path() const { return path_; }
  // The path of a file of that name in the folder.
  std::string file(std::string_view name) const;

 private:
  std::string path_;
};

}  // namespace kelvador::platform

#endif
