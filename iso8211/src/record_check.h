// record_check.h: what is about to be written, read back first as the
// reading reads it. Private to iso8211/.
#ifndef KELVADOR_ISO8211_RECORD_CHECK_H
#define KELVADOR_ISO8211_RECORD_CHECK_H

#include <string>
#include <vector>

#include "ddf_records.h"
#include "field_encoder.h"
#include "write_state.h"

namespace kelvador::iso8211::detail {

// Parses bytes as the DDR of checker, a file of its own that no call
// selects; true when the reading takes it.
bool parse_written_ddr(DdfFile& checker, std::string& bytes);

// Reads bytes as checker's next data record. True when the reading cuts
// the record into fields of these tags, in an order it accepts, and gives
// back every expected value of the fields whose values were written (the
// others it need not read).
bool reads_back(DdfFile& checker, std::string& bytes, const std::vector<WrittenField>& fields,
                const ExpectedValues& expected);

}  // namespace kelvador::iso8211::detail

#endif
