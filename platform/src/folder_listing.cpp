/*
 * Lists a folder's names and tells files from folders; a path that cannot be examined counts as
 * neither.
 */
#include "folder_listing.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <new>

namespace kelvador::platform::detail {

namespace {

// unique_ptr calls this for a non-null listing only, so a failed opendir closes nothing.
struct FolderCloser {
  void operator()(DIR* listing) const noexcept { ::closedir(listing); }
};

// stat follows links: a link to a folder has the folder's mode, and a dangling link fails.
bool has_mode(const std::string& path, mode_t kind) {
  struct stat file {};
  return ::stat(path.c_str(), &file) == 0 && (file.st_mode & S_IFMT) == kind;
}

}  // namespace

std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  errno = 0;
  const std::unique_ptr<DIR, FolderCloser> listing(::opendir(folder.c_str()));
  if (!listing && errno == ENOMEM) throw std::bad_alloc();
  if (!listing) return names;
  // A null entry ends the loop at the folder's end or on a read error; the names gathered so far
  // are kept.
  while (const dirent* entry = ::readdir(listing.get())) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  return names;
}

bool is_regular_file(const std::string& path) { return has_mode(path, S_IFREG); }

bool is_folder(const std::string& path) { return has_mode(path, S_IFDIR); }

}  // namespace kelvador::platform::detail
