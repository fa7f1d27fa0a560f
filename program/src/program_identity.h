// program_identity.h: how the program names itself on the console and in
// the DEM files it writes.
#ifndef KELVADOR_PROGRAM_PROGRAM_IDENTITY_H
#define KELVADOR_PROGRAM_PROGRAM_IDENTITY_H

#include <string_view>

namespace kelvador::program {

// "kelvador" and the version of this build.
std::string_view program_version();

// First line on the console of every run, line end included.
std::string_view banner();

// Appended to the DEM title. Constant across releases so the same transfer
// always gives the same DEM file.
inline constexpr std::string_view credit = "  kelvador";

}  // namespace kelvador::program

#endif
