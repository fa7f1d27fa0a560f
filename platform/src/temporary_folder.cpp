#include "platform/temporary_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/removal_on_signal.h"

namespace kelvador::platform {

std::unique_ptr<TemporaryFolder> TemporaryFolder::make(std::string& error) {
  const char* root = std::getenv("TMPDIR");
  std::string pattern = root != nullptr && *root != '\0' ? root : "/tmp";
  pattern += "/kelvador-XXXXXX";
  // All that allocates comes first: once the folder exists, nothing may
  // fail before its owner holds it.
  auto folder = std::make_unique<TemporaryFolder>(Made{pattern});
  const SignalsHeldBack held_back;
  if (::mkdtemp(folder->path_.data()) == nullptr) {
    const int failure = errno;
    folder->path_.clear();
    error = "cannot make a temporary folder in " + pattern.substr(0, pattern.size() - 16) + ": " +
            std::strerror(failure);
    return nullptr;
  }
  remove_on_signal_folder(folder->path_);
  return folder;
}

// Unpacked archives hold files only; their removal allocates nothing, so
// that it cannot fail for want of memory.
TemporaryFolder::~TemporaryFolder() {
  if (path_.empty()) return;
  remove_folder_and_files(path_.c_str());
  remove_on_signal_forget_folder();
}

std::string TemporaryFolder::file(std::string_view name) const {
  std::string path = path_;
  path += '/';
  path += name;
  return path;
}

}  // namespace kelvador::platform
