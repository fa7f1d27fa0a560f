// module_readers.h: the seven SDTS module readers, run once each in this
// order. Each keeps what it finds in run.info.
#ifndef KELVADOR_DRIVER_MODULE_READERS_H
#define KELVADOR_DRIVER_MODULE_READERS_H

#include "conversion.h"
#include "reading_loop.h"

ReadOutcome read_iden(Conversion& run);
ReadOutcome read_ddom(Conversion& run);
ReadOutcome read_iref(Conversion& run);
ReadOutcome read_xref(Conversion& run);
ReadOutcome read_rsdf(Conversion& run);
ReadOutcome read_spdm(Conversion& run);
ReadOutcome read_ldef(Conversion& run);

#endif
