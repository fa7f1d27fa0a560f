/*
 * Holds the old folder open as a descriptor rather than a path, so the destructor's fchdir still
 * gets back after a rename.
 */
#include "fuzz/working_folder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

namespace fuzz_inputs {

WorkingFolder::WorkingFolder(const std::filesystem::path& folder)
    : previous_(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
  if (previous_ < 0) throw std::system_error(errno, std::generic_category(), "cannot open the working folder");
  if (::chdir(folder.c_str()) != 0) {
    // Saved before close can overwrite errno; a throwing constructor gets no destructor call, so
    // the descriptor is closed here.
    const int error = errno;
    ::close(previous_);
    throw std::system_error(error, std::generic_category(), "cannot change into " + folder.string());
  }
}

WorkingFolder::~WorkingFolder() {
  // Nothing sensible is left to do when the way back is gone.
  if (::fchdir(previous_) != 0) std::abort();
  ::close(previous_);
}

}  // namespace fuzz_inputs
