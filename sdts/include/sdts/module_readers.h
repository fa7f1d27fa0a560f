// module_readers.h: the transfer's description read from its modules, and
// the check that opens the first of them before anything else is done.
#ifndef KELVADOR_SDTS_MODULE_READERS_H
#define KELVADOR_SDTS_MODULE_READERS_H

#include <string>
#include <vector>

#include "sdts/reader_context.h"
#include "sdts/transfer_info.h"

namespace kelvador::sdts {

// Opens and closes the module name at once; false with why in reason when
// it cannot be opened.
bool module_opens(const std::string& name, std::string& reason);

// Runs the seven module readers in their fixed order (IDEN, DDOM, IREF,
// XREF, RSDF, SPDM, LDEF: IREF before RSDF for the scale and origin) into
// info. A reader that cannot read its module to its end prints its text
// and notes the failure, and the next one runs; false when one could not
// open its module, which ends the reading.
bool read_modules(ReaderContext& context, TransferInfo& info);

// The cell modules the layer definition module LDEF names (its CMNM
// values, "CEL0", blanks around them dropped), in its order; read alone,
// outside a run. None when LDEF names none or cannot be read to its end.
std::vector<std::string> layer_cell_modules(ReaderContext& context);

}  // namespace kelvador::sdts

#endif
