// cell_id_advice.h: what to give as the cell identifier, in the words of a
// reason: the cell modules the transfer has.
#ifndef KELVADOR_PROGRAM_CELL_ID_ADVICE_H
#define KELVADOR_PROGRAM_CELL_ID_ADVICE_H

#include <string>

#include "platform/transfer_location.h"

namespace kelvador::program {

// "the transfer 1107 has the cell module 1107CEL0.DDF: give the cell id
// L0", with every cell module when there are several, or that it has none.
std::string cell_id_advice(const platform::TransferLocation& location);

// Why the cell module cell_id names, module_name, does not exist, and what
// to give instead.
std::string absent_cell_module_reason(const platform::TransferLocation& location, const std::string& cell_id,
                                      const std::string& module_name);

}  // namespace kelvador::program

#endif
