#include "program_identity.h"

// The build passes the project's version to this file alone.
#ifndef KELVADOR_VERSION
#error "KELVADOR_VERSION is not defined"
#endif

namespace kelvador::program {

std::string_view program_version() { return "kelvador " KELVADOR_VERSION; }

std::string_view banner() { return "kelvador " KELVADOR_VERSION " - SDTS DEM to USGS DEM converter\n"; }

}  // namespace kelvador::program
