// write_state.h: what the library holds for a file opened for writing, and
// how its bytes reach the stream. Private to iso8211/.
#ifndef KELVADOR_ISO8211_WRITE_STATE_H
#define KELVADOR_ISO8211_WRITE_STATE_H

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ddf_records.h"
#include "field_encoder.h"
#include "iso8211/ddf.h"

namespace kelvador::iso8211::detail {

// One field of the record in hand.
struct WrittenField {
  std::string tag;
  std::size_t start = 0;            // its bytes in the record's area, terminator included
  std::size_t length = 0;
  std::size_t first_expected = 0;   // its values in the record's expected values
  std::size_t expected_end = 0;
  bool made_by_caller = false;      // ddf_write_field: its values are not read back
};

struct WriteState {
  // The reading's view of the file: the DDR written, parsed as the reading
  // parses it, and each record read back from its bytes before they are
  // written.
  DdfFile checker;
  bool ddr_written = false;

  // Whole records wait in pending and go to the stream a block at a time,
  // each block flushed: the file then always ends at a record's end,
  // written_end, and a failed write leaves it to be cut there. A reading
  // call on the stream moves it; read_position is where the reading goes on.
  std::string pending;
  std::int64_t written_end = 0;
  std::int64_t read_position = 0;
  bool reading = false;

  // The record in hand. A refused value drops it: refused is then set
  // until the next record begins.
  bool in_record = false;
  bool refused = false;
  DdfRecordLeader leader;
  std::string area;
  std::vector<WrittenField> fields;
  bool field_open = false;
  FieldEncoder encoder;
  ExpectedValues expected;

  // Set once a record announced leader reuse: the tags and lengths every
  // later record must have.
  bool reuse = false;
  std::vector<std::pair<std::string, std::size_t>> reused_fields;

  std::string record_bytes;
};

// A new write state for a file opened for writing.
std::shared_ptr<WriteState> new_write_state();

// The write state of the current file when it is open for writing and its
// writing has not failed; null otherwise.
WriteState* writable(DdfFile& file);

// Puts the bytes of whole records at the end of what was written; false
// (and write_failed) when the system fails it.
bool emit(DdfFile& file, std::string_view bytes);

// Before a reading call on a file opened for writing: the stream where the
// reading left it. False when the seek (or the flush it makes) fails.
bool resume_reading(DdfFile& file);

// At the close of a file opened for writing: the output flushed and a
// regular file cut to what was written, or, when a write failed, to the end
// of the last record that reached it whole. False when any write failed.
bool finish_output(DdfFile& file);

}  // namespace kelvador::iso8211::detail

#endif
