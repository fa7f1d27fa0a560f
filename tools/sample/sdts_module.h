// sdts_module.h: the record shapes every module of a USGS transfer shares.
#ifndef KELVADOR_TOOLS_SAMPLE_SDTS_MODULE_H
#define KELVADOR_TOOLS_SAMPLE_SDTS_MODULE_H

#include <string>
#include <vector>

#include "ddf_writer.h"

namespace sample {

// One described field of a module, after the two that every module starts
// with (the file name 0000 and the record identifier 0001).
struct FieldShape {
  std::string tag;
  std::string controls;  // e.g. "1600;&": vector field, mixed data
  std::string name;
  std::string labels;
  std::string formats;
};

// <base><code>.DDF
std::string module_file_name(const std::string& base, const std::string& code);

// The data descriptive record of the module stored in file_name.
std::string module_ddr(const std::string& file_name, const std::vector<FieldShape>& fields);

// A data record numbered record_number: its identifier field, then fields.
// leader_id 'R' tells a reader that the records after it are bare field areas.
std::string module_record(int record_number, const std::vector<ddf_writer::Field>& fields, char leader_id = 'D');

// The field area alone, for the records after one with leader id 'R'.
std::string module_field_area(int record_number, const std::vector<ddf_writer::Field>& fields);

// A real as USGS writes them: fixed point, eight decimals.
std::string real_text(double value);

}  // namespace sample

#endif
