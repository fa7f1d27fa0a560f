// program_identity.h: how the program names itself on the console and in
// the DEM files it writes.
#ifndef KELVADOR_DRIVER_PROGRAM_IDENTITY_H
#define KELVADOR_DRIVER_PROGRAM_IDENTITY_H

#include <string_view>

// KELVADOR_VERSION comes from the project version in the build.
#ifndef KELVADOR_VERSION
#error "KELVADOR_VERSION is not defined"
#endif

// First line on the console of every run.
inline constexpr std::string_view banner = "kelvador " KELVADOR_VERSION " - SDTS DEM to USGS DEM converter\n";

// Appended to the DEM title. Constant across releases so the same transfer
// always gives the same DEM file.
inline constexpr std::string_view credit = "  kelvador";

#endif
