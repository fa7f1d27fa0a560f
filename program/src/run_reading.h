// run_reading.h: the middle stages of a run: the transfer's description
// read and checked, then its cells copied into the cell store.
#ifndef KELVADOR_PROGRAM_RUN_READING_H
#define KELVADOR_PROGRAM_RUN_READING_H

#include "conversion.h"
#include "platform/store_file.h"

namespace kelvador::program {

// The module readers, the summary, the row and column limits and the
// checks of the description. False, with the failure noted, when the run
// must end.
bool read_transfer(Conversion& run);

// Fills the cell store with the cells and opens it again for reading.
// False, with the failure noted, when the run must end; a store not
// written whole fails the run at its end.
bool build_cell_store(Conversion& run, platform::StoreFile& store);

}  // namespace kelvador::program

#endif
