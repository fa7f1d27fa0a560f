// private_folder.h: a folder only this user can enter, for work that
// leaves files behind (a conversion's random.fil, unpacked archives),
// removed by its maker with everything in it, at any depth.
#ifndef KELVADOR_PLATFORM_PRIVATE_FOLDER_H
#define KELVADOR_PLATFORM_PRIVATE_FOLDER_H

#include <string>
#include <string_view>

namespace kelvador::platform {

// Makes a new folder (mkdtemp) under $TMPDIR, or /tmp, whose name begins
// with prefix; its path, or empty with the reason in error. No signal
// removes it: its maker does, with remove_private_folder.
std::string make_private_folder(std::string_view prefix, std::string& error);

// Removes path and all it holds, never through a symbolic link. 0, or
// the system's error number of what could not be removed.
int remove_private_folder(const std::string& path);

}  // namespace kelvador::platform

#endif
