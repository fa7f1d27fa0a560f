// batch_cell_id.h: the cell module a batch converts of each transfer: its
// only one, or the one its layer definition names when it has several.
#ifndef KELVADOR_PROGRAM_BATCH_CELL_ID_H
#define KELVADOR_PROGRAM_BATCH_CELL_ID_H

#include <string>

namespace kelvador::program {

// What was chosen: the cell identifier and a line that says which module
// it opens and why; or, when none can be chosen, the reason.
struct CellIdChosen {
  bool chosen = false;
  std::string cell_id;
  std::string text;
};

// The cell identifier of the transfer whose modules' names follow prefix:
// of its one cell module, or, of several, of the one its LDEF names
// (CMNM). None, or several that LDEF does not single out, is no choice.
CellIdChosen batch_cell_id(const std::string& prefix);

}  // namespace kelvador::program

#endif
