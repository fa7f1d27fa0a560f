// cells_out.h: copies every binary cell value of the cell module (16-bit
// integers, and 32-bit reals rounded to whole metres) into the cell store,
// in file order.
#ifndef KELVADOR_SDTS_CELLS_OUT_H
#define KELVADOR_SDTS_CELLS_OUT_H

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "sdts/reader_context.h"
#include "sdts/transfer_info.h"

namespace kelvador::sdts {

// What cells_out found and wrote.
struct CellsFound {
  // Records appended to the store, the bytes that reached it, and the
  // system's error number of a failed write (or 0).
  std::int64_t records = 0;
  std::int64_t bytes = 0;
  int error = 0;
  // Cells of the module beyond the grid's, seen before the reading stopped
  // (the store holds none of them).
  std::int64_t past_grid = 0;
  // A cell record named another place than its cells land at: the
  // transfer is refused (the reason is noted).
  bool refused = false;
  // Of the records that hold the grid's cells, the ones void in the DEM.
  std::int64_t void_records = 0;
  // Of those, the cells that were 32-bit reals, and of these the ones that
  // were not finite or out of range and went in as void.
  std::int64_t real_cells = 0;
  std::int64_t voided_real_cells = 0;
};

// Reads the cell module of cell_id into the cell store, the open file
// store_file, from its start. The store takes the grid's rows x columns cells
// at most: the reading stops at the first cell beyond them, and at the
// first record whose ROWI and COLI name another place than its first cell
// lands at. Returns also when the module cannot be opened or read (the
// failure noted); the run goes on.
CellsFound cells_out(ReaderContext& context, const TransferInfo& info, std::string_view cell_id, int store_file);

// When cells_out met real cells: one line on errors saying how many were
// rounded to whole metres, and how many went in as void.
void report_real_cells(const CellsFound& found, std::FILE* errors);

}  // namespace kelvador::sdts

#endif
