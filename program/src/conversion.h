// conversion.h: what one run of the converter carries from step to step.
#ifndef KELVADOR_PROGRAM_CONVERSION_H
#define KELVADOR_PROGRAM_CONVERSION_H

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "dem/demout.h"
#include "platform/dem_output.h"
#include "platform/file_handle.h"
#include "platform/transfer_location.h"
#include "program/guarded_run.h"
#include "sdts/cells_out.h"
#include "sdts/failure_record.h"
#include "sdts/reader_context.h"
#include "sdts/transfer_info.h"

namespace kelvador::program {

struct Conversion {
  // The three inputs: the base name, the DEM's name (".dem" added) and the
  // cell identifier.
  std::string base_name;
  std::string output_name;
  std::string cell_id;
  // The values read from the transfer's modules.
  sdts::TransferInfo info;
  // Which byte of a 32-bit integer the host stores first.
  std::int16_t host_byte_order = 0;
  // The DEM file under its temporary name until the run ends, and its stream.
  platform::DemOutput dem_output;
  platform::FileHandle dem_stream;
  // The cell store, open for reading, while the DEM is written.
  platform::FileHandle cell_stream;
  // Where the transfer's modules lie, once the identification module opened.
  platform::TransferLocation location;
  std::FILE* console = nullptr;
  // Messages that are not part of the console text: standard error.
  std::FILE* errors = nullptr;
  // Called before each line on errors; may be empty.
  ErrorLineStart error_line_start;
  // Chooses the cell identifier once the transfer is found, when the
  // arguments give none; may be empty.
  CellIdChoice cell_id_choice;
  // What follows each record of the DEM (--record-end).
  dem::DemRecordEnd record_end = dem::DemRecordEnd::crlf;
  // Why the run fails, if it does.
  sdts::FailureRecord failures;
  // What cells_out found and wrote.
  sdts::CellsFound cells;
};

// Adds text to the title of the transfer, which is cut to its longest.
void extend_title(sdts::TransferInfo& info, std::string_view text);

// Prints text on the run's console.
void print(const Conversion& run, std::string_view text);

// Before a line on the run's errors: where they go to the console's file
// and its last line is not ended, a line end first.
void start_error_line(const Conversion& run);

// What the module readers and cells_out are handed of the run: the
// modules where the run found them, its console and DEM file, its failures.
sdts::ReaderContext reader_context(Conversion& run);

}  // namespace kelvador::program

#endif
