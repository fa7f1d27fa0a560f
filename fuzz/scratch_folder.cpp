/*
 * Makes a uniquely named folder and deletes it with its contents on destruction.
 */
#include "scratch_folder.h"

#include <cerrno>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace fuzz_inputs {

ScratchFolder::ScratchFolder(const std::string& prefix) {
  const char* root = std::getenv("TMPDIR");
  std::string pattern = root != nullptr && *root != '\0' ? root : "/tmp";
  pattern += '/' + prefix + "-XXXXXX";
  // mkdtemp writes the final name over the six X's, so it needs a writable copy ending in a null.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  if (::mkdtemp(name.data()) == nullptr) throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  path_ = name.data();
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace fuzz_inputs
