// run_inputs.h: the first stage of a run: its three inputs, the check that
// the transfer can be opened, and the DEM's file.
#ifndef KELVADOR_PROGRAM_RUN_INPUTS_H
#define KELVADOR_PROGRAM_RUN_INPUTS_H

#include <cstdio>
#include <string>
#include <vector>

#include "conversion.h"

namespace kelvador::program {

// Takes the base name from arguments or asks for it on input, opens the
// identification module (wherever the base name leads: lower-case names,
// a catalog, a folder, an archive), then takes the output name and the
// cell identifier and makes the DEM's file. False, with the failure
// noted, when the run must end.
bool take_inputs(Conversion& run, const std::vector<std::string>& arguments, std::FILE* input);

}  // namespace kelvador::program

#endif
