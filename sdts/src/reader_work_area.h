// reader_work_area.h: the buffers into which the module readers and
// cells_out receive each subfield of the module being read; the strings
// grow as needed.
#ifndef KELVADOR_SDTS_READER_WORK_AREA_H
#define KELVADOR_SDTS_READER_WORK_AREA_H

#include <cstdint>
#include <cstdio>
#include <string>

namespace kelvador::sdts::detail {

struct ReaderWorkArea {
  std::FILE* stream = nullptr;  // owned by the ISO 8211 layer until ddf_close
  std::int16_t read_status = 0;
  std::string subfield_tag;
  std::string subfield_value;
  std::int32_t subfield_length = 0;
  std::string subfield_label;
  std::string subfield_format;
  char leader_id = ' ';
  std::int32_t interchange_level = 0;
  std::string inline_code_ext;
  std::string ext_charset;
};

// True when the value just read is binary: the type letter of its format is B.
inline bool is_binary(const ReaderWorkArea& work) {
  return !work.subfield_format.empty() && work.subfield_format.front() == 'B';
}

}  // namespace kelvador::sdts::detail

#endif
