/*
 * Makes a uniquely named folder under TMPDIR, or under /tmp when that is unset or empty, and
 * removes one with its contents.
 */
#include "platform/private_folder.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace kelvador::platform {

std::string make_private_folder(std::string_view prefix, std::string& error) {
  const char* root = std::getenv("TMPDIR");
  const std::string folder = root != nullptr && *root != '\0' ? root : "/tmp";
  std::string path = folder + "/" + std::string(prefix) + "XXXXXX";
  // mkdtemp overwrites the six X's in place, so path then holds the folder's real name.
  if (::mkdtemp(path.data()) != nullptr) return path;
  error = "cannot make a folder in " + folder + ": " + std::strerror(errno);
  return "";
}

int remove_private_folder(const std::string& path) {
  std::error_code error;
  // Removing a path that does not exist is no error and gives 0.
  std::filesystem::remove_all(path, error);
  return error.value();
}

}  // namespace kelvador::platform
