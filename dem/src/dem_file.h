// dem_file.h: the DEM output, gathered in large blocks before it goes to
// the stream, and write_dem_record, the framing of every DEM record.
#ifndef KELVADOR_DEM_DEM_FILE_H
#define KELVADOR_DEM_DEM_FILE_H

#include <cstdio>
#include <string>
#include <string_view>

#include "dem/demout.h"
#include "record_buffer.h"

namespace kelvador::dem::detail {

class DemFile {
 public:
  DemFile(std::FILE* stream, DemRecordEnd record_end);
  ~DemFile();
  DemFile(const DemFile&) = delete;
  DemFile& operator=(const DemFile&) = delete;

  // Appends text blank-padded to width (longer text whole), then the
  // record end.
  void append_line(const std::string& text, std::size_t width);
  // Appends a record of 1024 blanks and the record end and gives back its first
  // character, for the caller to fill in place before the next append.
  char* new_record();
  // Hands what is gathered to the stream; errors stay on the stream.
  void flush();
  void note_non_finite() { non_finite_written_ = true; }
  bool non_finite_written() const { return non_finite_written_; }

 private:
  std::FILE* stream_;
  std::string_view record_end_;
  std::string pending_;
  std::string blank_record_;  // 1024 blanks and the record end
  bool non_finite_written_ = false;
};

// One record: the text left-justified in 1024 characters (longer text is
// written whole), then the record end, the same on every host.
void write_dem_record(DemFile& dem, const RecordBuffer& record);

}  // namespace kelvador::dem::detail

#endif
