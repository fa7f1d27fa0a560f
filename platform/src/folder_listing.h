// folder_listing.h: the names a folder holds and what they are, read with
// the system's own calls (memory the standard library's listing is refused
// ends the program instead of throwing).
#ifndef KELVADOR_PLATFORM_FOLDER_LISTING_H
#define KELVADOR_PLATFORM_FOLDER_LISTING_H

#include <string>
#include <vector>

namespace kelvador::platform::detail {

// The names in folder, "." and ".." left out, in the system's order; none
// when it cannot be read. Throws std::bad_alloc when the system has no
// memory to open it.
std::vector<std::string> names_in(const std::string& folder);

// Whether path is, after its links, a regular file (a folder).
bool is_regular_file(const std::string& path);
bool is_folder(const std::string& path);

}  // namespace kelvador::platform::detail

#endif
