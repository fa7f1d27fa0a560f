// sdts_module.h: the record shapes every module of a USGS transfer shares,
// and one module file written through the ISO 8211 library's writing mode.
#ifndef KELVADOR_TOOLS_SAMPLE_SDTS_MODULE_H
#define KELVADOR_TOOLS_SAMPLE_SDTS_MODULE_H

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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
std::string sample_module_name(const std::string& base, const std::string& code);

// How a module spells what its values do not say: as USGS transfers spell
// it, by default.
struct ModuleStyle {
  // The leader's inline code extension and extended character set.
  std::string inline_code_ext = " ";
  std::string char_set = "   ";
  // The name of the record identifier field; "IDENTIFER" is spelt as USGS
  // transfers spell it.
  std::string record_id_name = "DDF RECORD IDENTIFER";
  // Leader positions 7 to 11 of each data record: real transfers carry the
  // version digit there too.
  std::string record_reserved = " 1   ";
};

// A module file being written: its DDR describes the file name, the record
// identifier and the fields; its records are numbered from 1. Every call
// throws std::runtime_error when the writing refuses it or fails.
class ModuleFile {
 public:
  // Creates (or empties) path and writes the DDR of the module whose file
  // name is file_name, spelt in style.
  ModuleFile(const std::filesystem::path& path, const std::string& file_name, const std::vector<FieldShape>& fields,
             const ModuleStyle& style = {});
  ~ModuleFile();
  ModuleFile(const ModuleFile&) = delete;
  ModuleFile& operator=(const ModuleFile&) = delete;

  // Begins the next record, its identifier field holding its number.
  // leader_id 'R' tells a reader that the records after it are bare field
  // areas of its shape.
  void begin_record(char leader_id = 'D');
  // The next value of the record, in field tag.
  void value(const std::string& tag, std::string_view bytes);
  // Values of field tag, one after the other.
  void values(const std::string& tag, const std::vector<std::string>& texts);
  // A whole field whose bytes the caller made, its terminator included
  // (for data made odd on purpose; the writing frames it, unread).
  void field(const std::string& tag, const std::string& bytes);
  void end_record();
  // A record of one field of text values.
  void text_record(const std::string& tag, const std::vector<std::string>& texts);

  // Closes the file; throws when it is not whole.
  void close();

 private:
  [[noreturn]] void fail(const std::string& what) const;

  std::string path_;
  std::string record_reserved_;
  std::FILE* stream_ = nullptr;
  int records_ = 0;
  std::string value_;
};

// A real as USGS writes them: fixed point, eight decimals.
std::string real_text(double value);

}  // namespace sample

#endif
