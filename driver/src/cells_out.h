// cells_out.h: copies every two-byte binary cell value of the cell module
// into the cell store, in file order.
#ifndef KELVADOR_DRIVER_CELLS_OUT_H
#define KELVADOR_DRIVER_CELLS_OUT_H

#include "conversion.h"

// Reads base_name + "CE" + cell_id + ".DDF" into run.info.cell_stream (open
// for writing) and counts the records in run.store_records. Returns also
// when the module cannot be opened or read; the run goes on.
void cells_out(Conversion& run);

#endif
