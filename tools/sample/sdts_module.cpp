#include "sdts_module.h"

#include <cstdio>

namespace sample {
namespace {

ddf_writer::Field record_identifier(int record_number) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%07d", record_number);
  return {"0001", std::string(digits) + ddf_writer::field_terminator};
}

std::vector<ddf_writer::Field> numbered(int record_number, const std::vector<ddf_writer::Field>& fields) {
  std::vector<ddf_writer::Field> all{record_identifier(record_number)};
  all.insert(all.end(), fields.begin(), fields.end());
  return all;
}

}  // namespace

std::string module_file_name(const std::string& base, const std::string& code) { return base + code + ".DDF"; }

std::string module_ddr(const std::string& file_name, const std::vector<FieldShape>& fields) {
  // "IDENTIFER" is spelt as USGS transfers spell it.
  std::vector<ddf_writer::Field> described{
      {"0000", ddf_writer::description("0000;&", file_name, "", "")},
      {"0001", ddf_writer::description("0100;&", "DDF RECORD IDENTIFER", "", "")}};
  for (const FieldShape& field : fields)
    described.push_back({field.tag, ddf_writer::description(field.controls, field.name, field.labels, field.formats)});
  ddf_writer::DdrOptions options;
  options.inline_code_ext = ' ';
  options.ext_charset = "   ";
  return ddf_writer::ddr(described, options);
}

std::string module_record(int record_number, const std::vector<ddf_writer::Field>& fields, char leader_id) {
  ddf_writer::RecordOptions options;
  options.leader_id = leader_id;
  std::string record = ddf_writer::data_record(numbered(record_number, fields), options);
  // Real transfers carry the version digit in data record leaders too.
  ddf_writer::patch(record, 8, "1");
  return record;
}

std::string module_field_area(int record_number, const std::vector<ddf_writer::Field>& fields) {
  return ddf_writer::field_area(numbered(record_number, fields));
}

std::string real_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.8f", value);
  return text;
}

}  // namespace sample
