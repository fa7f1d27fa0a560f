/*
 * Makes a uniquely named folder under TMPDIR, or under /tmp when that is unset or empty, and
 * deletes it with its contents when the object is destroyed.
 */
#include "temporary_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "removal_on_signal.h"

std::unique_ptr<TemporaryFolder> TemporaryFolder::make(std::string& error) {
  const char* root = std::getenv("TMPDIR");
  std::string pattern = root != nullptr && *root != '\0' ? root : "/tmp";
  pattern += "/kelvador-XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) {
    // 16 is the length of "/kelvador-XXXXXX", so "/tmp/kelvador-XXXXXX" is reported as "/tmp".
    error = "cannot make a temporary folder in " + pattern.substr(0, pattern.size() - 16) + ": " +
            std::strerror(errno);
    return nullptr;
  }
  remove_on_signal_folder(name.data());
  return std::make_unique<TemporaryFolder>(Made{name.data()});
}

TemporaryFolder::~TemporaryFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
  // Forgotten only after the removal, so a signal during it still finds the path.
  remove_on_signal_forget_folder();
}

std::string TemporaryFolder::file(std::string_view name) const {
  std::string path = path_;
  path += '/';
  path += name;
  return path;
}
