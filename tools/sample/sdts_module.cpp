/*
 * Turns one module into calls on the ISO 8211 writer. The constructor opens the stream and writes
 * the DDR; each record is then begin_record, its values or fields, and end_record, with
 * text_record doing all three. These steps share one stream, and a zero result from any of them
 * ends in a std::runtime_error. Call close explicitly, because the destructor drops the result of
 * closing.
 */
#include "sdts_module.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <stdexcept>

#include "iso8211/ddf.h"

namespace sample {

using namespace kelvador::iso8211;


std::string sample_module_name(const std::string& base, const std::string& code) { return base + code + ".DDF"; }

ModuleFile::ModuleFile(const std::filesystem::path& path, const std::string& file_name,
                       const std::vector<FieldShape>& fields, const ModuleStyle& style)
    : path_(path.string()), record_reserved_(style.record_reserved) {
  std::int32_t level = 2;
  std::string inline_code_ext = style.inline_code_ext;
  std::string char_set = style.char_set;
  if (ddf_open(path_, 'W', level, inline_code_ext, char_set, stream_) == 0)
    throw std::runtime_error("cannot create " + path_ + ": " + std::strerror(ddf_open_error()));
  std::vector<DdfFieldDescription> described{{"0000", "0000;&", file_name, "", ""},
                                             {"0001", "0100;&", style.record_id_name, "", ""}};
  for (const FieldShape& field : fields)
    described.push_back({field.tag, field.controls, field.name, field.labels, field.formats});
  DdfDdrLayout layout;
  layout.version = '1';
  if (ddf_write_ddr(stream_, layout, described) == 0) fail("its data descriptive record");
}

ModuleFile::~ModuleFile() {
  if (stream_ != nullptr) ddf_close(stream_);
}

// errno is read only when the library reports a failed system write; after a refusal it could hold
// an unrelated error.
void ModuleFile::fail(const std::string& what) const {
  if (ddf_system_failure(stream_) == DdfSystemFailure::write)
    throw std::runtime_error("cannot write " + path_ + ": " + std::strerror(errno));
  throw std::runtime_error("cannot write " + path_ + ": the writing refuses " + what);
}

void ModuleFile::begin_record(char leader_id) {
  DdfRecordLeader leader;
  leader.leader_id = leader_id;
  leader.reserved = record_reserved_;
  if (ddf_begin_record(stream_, leader) == 0) fail("a record's leader");
  char digits[16];
  // Counting up before printing makes the first identifier 0000001 and leaves records_ naming the
  // current record for end_record's message.
  std::snprintf(digits, sizeof digits, "%07d", ++records_);
  value("0001", digits);
}

void ModuleFile::value(const std::string& tag, std::string_view bytes) {
  // The copy gives the writer a std::string, and reusing one member lets its capacity carry over
  // between values.
  value_.assign(bytes);
  if (ddf_write_subfield(stream_, tag, value_, static_cast<std::int32_t>(value_.size())) == 0)
    fail("a value of field " + tag);
}

void ModuleFile::values(const std::string& tag, const std::vector<std::string>& texts) {
  for (const std::string& text : texts) value(tag, text);
}

void ModuleFile::field(const std::string& tag, const std::string& bytes) {
  if (ddf_write_field(stream_, tag, bytes) == 0) fail("the field " + tag);
}

void ModuleFile::end_record() {
  if (ddf_end_record(stream_) == 0) fail("data record " + std::to_string(records_));
}

void ModuleFile::text_record(const std::string& tag, const std::vector<std::string>& texts) {
  begin_record();
  values(tag, texts);
  end_record();
}

void ModuleFile::close() {
  // Cleared first so that a nonzero errno after a failed close isn't left over from an earlier
  // call.
  errno = 0;
  if (ddf_close(stream_) == 0)
    throw std::runtime_error("cannot write " + path_ + (errno != 0 ? std::string(": ") + std::strerror(errno) : ""));
}

std::string real_text(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.8f", value);
  return text;
}

}  // namespace sample
