// record_write.h: writing the data records of a file opened for writing.
// Private to iso8211/.
#ifndef KELVADOR_ISO8211_RECORD_WRITE_H
#define KELVADOR_ISO8211_RECORD_WRITE_H

#include "ddf_records.h"
#include "write_state.h"

namespace kelvador::iso8211::detail {

// Writes the record in hand, which is gone afterwards either way; false
// when it was refused or its write failed.
bool write_record_in_hand(DdfFile& file, WriteState& state);

}  // namespace kelvador::iso8211::detail

#endif
