// ddf_read_descriptions and ddf_check_record: what a file read holds
// besides its values, in the terms the writing calls take, so that a file
// can be written again as it is.
#include "iso8211/ddf.h"

#include <new>
#include <stdexcept>

#include "characters.h"
#include "ddr.h"
#include "description_text.h"
#include "file_table.h"
#include "stream_read.h"

namespace kelvador::iso8211 {

using namespace detail;

namespace {

// A leader character the reading kept as byte 0 (it was a field terminator
// or byte 0), written back as substitute.
char leader_char(char c, char substitute) { return is_leader_char(c) ? c : substitute; }

// A leader text of size places as the reading kept it, filled up with
// blanks where the text ended early.
std::string leader_text(const std::string& text, std::size_t size) {
  std::string out = text.substr(0, size);
  for (char& c : out) c = leader_char(c, ' ');
  out.resize(size, ' ');
  return out;
}

DdfDdrLayout layout_of(const DdrLeader& leader) {
  DdfDdrLayout layout;
  layout.version = leader_char(leader.version, ' ');
  layout.app_indicator = leader_char(leader.app_indicator, ' ');
  layout.length_size = leader.tail.length_size;
  layout.position_size = leader.tail.position_size;
  layout.reserved_digit = leader_char(leader.tail.reserved_char, '0');
  layout.tag_size = leader.tail.tag_size;
  return layout;
}

DdfFieldDescription description_of(const DdrLeader& leader, const FieldDescription& read) {
  DdfFieldDescription description;
  const auto control_length = static_cast<std::size_t>(leader.field_control_length);
  const bool whole_text = is_read_whole(leader, read.field_tag);
  if (!split_description(read.spelled, control_length, description) &&
      !understood_description(read, control_length, whole_text, description))
    throw std::invalid_argument("description");
  description.tag = read.field_tag;
  return description;
}

}  // namespace

int ddf_read_descriptions(std::FILE* stream, DdfDdrLayout& layout, std::vector<DdfFieldDescription>& fields) {
  if (!ddf_select(stream)) return 0;
  DdfFile& file = current_file();
  if (!file.ddr_requested || !file.ddr_leader || file.field_list.size() <= 1) return 0;
  try {
    std::vector<DdfFieldDescription> described;
    for (std::size_t i = 1; i < file.field_list.size(); ++i)
      described.push_back(description_of(*file.ddr_leader, *file.field_list[i]));
    layout = layout_of(*file.ddr_leader);
    fields = std::move(described);
    return 1;
  } catch (const std::bad_alloc&) {
    file.memory_refused = true;
    return 0;
  } catch (const std::invalid_argument&) {
    return 0;
  }
}

int ddf_check_record(std::FILE* stream, DdfRecordLeader& leader, std::int32_t& field) {
  if (!ddf_select(stream)) return 0;
  DdfFile& file = current_file();
  const std::ptrdiff_t entry = file.dr_field_cursor;
  if (!file.subfield_requested || !file.dr_leader || !file.dr_fields_exist || entry <= 0 ||
      entry >= static_cast<std::ptrdiff_t>(file.dr_fields.size()))
    return 0;
  const DrLeader& read = *file.dr_leader;
  leader.leader_id = read.leader_id;
  leader.interchange_level = leader_char(read.interchange_level, ' ');
  leader.reserved = leader_text(read.reserved_text, 5);
  leader.ext_charset = leader_text(read.tail.ext_charset, 3);
  leader.length_size = read.tail.length_size;
  leader.position_size = read.tail.position_size;
  leader.reserved_digit = leader_char(read.tail.reserved_char, '0');
  field = static_cast<std::int32_t>(entry - 1);
  return 1;
}

}  // namespace kelvador::iso8211
