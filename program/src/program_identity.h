// program_identity.h: how the program names itself on the console (in the
// DEM files it writes, the credit of fixed_texts.h).
#ifndef KELVADOR_PROGRAM_PROGRAM_IDENTITY_H
#define KELVADOR_PROGRAM_PROGRAM_IDENTITY_H

#include <string_view>

namespace kelvador::program {

// "kelvador" and the version of this build.
std::string_view program_version();

// First line on the console of every run, line end included.
std::string_view banner();

}  // namespace kelvador::program

#endif
