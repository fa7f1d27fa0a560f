// copy_walk.h: ddfcopy's copy of one ISO 8211 file: read through the
// reading library's public calls, as ddfdump walks a file, and written
// value by value through its writing calls. Apart from the program so that
// a fuzz target copies files exactly as ddfcopy does.
#ifndef KELVADOR_TOOLS_COPY_WALK_H
#define KELVADOR_TOOLS_COPY_WALK_H

#include <string>

namespace copy_walk {

// Copies the file in into the file out (created or emptied). True when in
// was read to its last value and out written whole; otherwise reason says
// why, in words for a user, naming in as given and out as out_name (the
// name the user gave, when out is a temporary file that takes it later).
bool copy_file(const std::string& in, const std::string& out, const std::string& out_name, std::string& reason);

// copy_file with the reasons naming out as it is.
inline bool copy_file(const std::string& in, const std::string& out, std::string& reason) {
  return copy_file(in, out, out, reason);
}

}  // namespace copy_walk

#endif
