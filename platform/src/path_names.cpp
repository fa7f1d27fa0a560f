/*
 * Splits and joins paths as text, without asking the file system.
 */
#include "platform/path_names.h"

namespace kelvador::platform {

std::string file_name_of(std::string_view path) {
  const std::size_t slash = path.find_last_of('/');
  // A path ending in a slash gives an empty name.
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string inside(const std::string& folder, const std::string& name) {
  // An empty folder must not turn name into an absolute path.
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + '/' + name;
}

}  // namespace kelvador::platform
