// cells_out.h: copies every binary cell value of the cell module (16-bit
// integers, and 32-bit reals rounded to whole metres) into the cell store,
// in file order.
#ifndef KELVADOR_DRIVER_CELLS_OUT_H
#define KELVADOR_DRIVER_CELLS_OUT_H

#include "conversion.h"

// Reads base_name + "CE" + cell_id + ".DDF" into the cell store at
// run.store_descriptor (from its start) and counts the records in
// run.store_records, and the real cells among them. The store takes the
// grid's rows x columns cells at most: the reading stops at the first cell
// beyond them (counted in run.cells_past_grid), and at the first record
// whose ROWI and COLI name another place than its first cell lands at
// (run.cells_refused, with the reason noted). Returns also when the module
// cannot be opened or read; the run goes on.
void cells_out(Conversion& run);

// When cells_out met real cells: one line on run.errors saying how many
// were rounded to whole metres, and how many went in as void.
void report_real_cells(const Conversion& run);

#endif
