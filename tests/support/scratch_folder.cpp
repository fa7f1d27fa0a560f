/*
 * Ties a uniquely named folder to an object's lifetime, and lists a folder's direct entries in a
 * repeatable order.
 */
#include "support/scratch_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace test_support {

TempDir::TempDir(const std::string& prefix) {
  const char* root = std::getenv("TMPDIR");
  std::string pattern = root != nullptr && *root != '\0' ? root : "/tmp";
  pattern += '/' + prefix + "-XXXXXX";
  // mkdtemp replaces the X characters in place, so pattern is the real path after this call.
  if (::mkdtemp(pattern.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  path_ = pattern;
}

TempDir::~TempDir() {
  // A failed removal is dropped rather than thrown from the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::vector<std::string> file_names(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace test_support
