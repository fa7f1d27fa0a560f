// readers.h: the seven SDTS module readers, run once each in this order
// (read_modules). Each keeps what it finds in info.
#ifndef KELVADOR_SDTS_READERS_H
#define KELVADOR_SDTS_READERS_H

#include "reading_loop.h"
#include "sdts/reader_context.h"
#include "sdts/transfer_info.h"

namespace kelvador::sdts::detail {

// IDEN: the title, the data identifier and the date.
ReadOutcome read_iden(ReaderContext& context, TransferInfo& info);
// DDOM: the void and fill codes and the elevation range.
ReadOutcome read_ddom(ReaderContext& context, TransferInfo& info);
// IREF: the scale factors, the origin and the cell size.
ReadOutcome read_iref(ReaderContext& context, TransferInfo& info);
// XREF: the reference system, the zone and the datum codes.
ReadOutcome read_xref(ReaderContext& context, TransferInfo& info);
// RSDF: the grid origin, from the spatial address.
ReadOutcome read_rsdf(ReaderContext& context, TransferInfo& info);
// SPDM: the corners of the quadrangle.
ReadOutcome read_spdm(ReaderContext& context, TransferInfo& info);
// LDEF: the rows and columns of the grid.
ReadOutcome read_ldef(ReaderContext& context, TransferInfo& info);

}  // namespace kelvador::sdts::detail

#endif
