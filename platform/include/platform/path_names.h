// path_names.h: a path's last part, and the path of a name inside a folder.
#ifndef KELVADOR_PLATFORM_PATH_NAMES_H
#define KELVADOR_PLATFORM_PATH_NAMES_H

#include <string>
#include <string_view>

namespace kelvador::platform {

// What follows the last slash of path: of a module's path its file name,
// of the prefix of a transfer's modules its base name.
std::string file_name_of(std::string_view path);

// name inside folder, with one slash between them; name alone when folder
// is empty (the current folder).
std::string inside(const std::string& folder, const std::string& name);

}  // namespace kelvador::platform

#endif
