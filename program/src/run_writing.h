// run_writing.h: the last stages of a run: the DEM written from the cell
// store, and the end every run that got under way comes to.
#ifndef KELVADOR_PROGRAM_RUN_WRITING_H
#define KELVADOR_PROGRAM_RUN_WRITING_H

#include "conversion.h"

namespace kelvador::program {

// Writes the DEM and closes both files, noting every way in which it is
// not the complete DEM of the transfer (a file that could not be written
// or read back whole is a failure of the machine). False when it is not.
bool write_dem(Conversion& run);

// The end of every run that got under way: the DEM closed as far as it
// got, the console's text out, and only then the DEM under its final name,
// so that a run a broken pipe ends leaves the old DEM there. Only a whole
// DEM replaces the earlier file (also when standard output could not be
// written); what a failed run wrote is thrown away.
void end_run(Conversion& run);

}  // namespace kelvador::program

#endif
