// ddf_write_ddr: the data descriptive record of a file opened for writing.
#include "iso8211/ddf.h"

#include <new>

#include "characters.h"
#include "description_text.h"
#include "file_table.h"
#include "record_check.h"
#include "record_framing.h"
#include "write_state.h"

namespace kelvador::iso8211 {

using namespace detail;

namespace {

// Leader positions 5 to 11: level, leader identifier, inline code
// extension, version, application indicator, field control length.
bool ddr_head(const DdrLeader& opened, const DdfDdrLayout& layout, std::string& head) {
  const std::int32_t level = opened.interchange_level;
  if (level < 1 || level > 3) return false;
  for (char c : {opened.inline_code_ext, layout.version, layout.app_indicator, layout.reserved_digit})
    if (!is_leader_char(c)) return false;
  head = std::to_string(level);
  head += 'L';
  head += opened.inline_code_ext;
  head += layout.version;
  head += layout.app_indicator;
  // Level 1 fields carry no controls and the other levels carry six bytes; read_ddr_leader refuses
  // any other pairing of level and control length.
  head += level == 1 ? "00" : "06";
  return true;
}

bool ddr_bytes(const DdrLeader& opened, const DdfDdrLayout& layout, const std::vector<DdfFieldDescription>& fields,
               std::string& bytes) {
  std::string head;
  if (!ddr_head(opened, layout, head) || !is_leader_text(opened.tail.ext_charset, 3) || fields.empty()) return false;
  const std::size_t control_length = opened.interchange_level == 1 ? 0 : 6;
  std::string area;
  std::vector<FramedField> framed;
  std::string text;
  for (const DdfFieldDescription& description : fields) {
    if (!is_leader_text(description.tag, description.tag.size())) return false;
    if (description.controls.size() != control_length || !join_description(description, text)) return false;
    // The length framed for the directory covers the controls and the field terminator too, since
    // join_description makes both part of the text.
    framed.push_back(FramedField{description.tag, text.size()});
    area += text;
  }
  // A layout tag size of 0 takes the size of the first tag, so a first tag of 0000 gives 4; fields
  // is known not to be empty here.
  const auto tag_size = layout.tag_size != 0 ? layout.tag_size : static_cast<std::int32_t>(fields.front().tag.size());
  const FrameShape shape{head, opened.tail.ext_charset, layout.length_size, layout.position_size,
                         layout.reserved_digit, tag_size};
  return frame_record(framed, area, shape, bytes);
}

// The reading parses the record and finds every tag as it was given.
bool reads_back_as_given(WriteState& state, std::string& bytes, const std::vector<DdfFieldDescription>& fields) {
  if (!parse_written_ddr(state.checker, bytes)) return false;
  const auto& parsed = state.checker.field_list;
  // The field list starts with the placeholder that prepare_ddr puts in entry 0, so three given
  // fields must parse to four entries, and field i is found at i + 1.
  if (parsed.size() != fields.size() + 1) return false;
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (parsed[i + 1]->field_tag != fields[i].tag) return false;
  return true;
}

}  // namespace

int ddf_write_ddr(std::FILE* stream, const DdfDdrLayout& layout, const std::vector<DdfFieldDescription>& fields) {
  if (!ddf_select(stream)) return 0;
  DdfFile& file = current_file();
  WriteState* state = writable(file);
  // A file takes one DDR: after a successful write the flag refuses a second. The leader test
  // guards the dereference below.
  if (state == nullptr || state->ddr_written || !file.ddr_leader) return 0;
  try {
    std::string bytes;
    if (!ddr_bytes(*file.ddr_leader, layout, fields, bytes)) return 0;
    // This comes before emit, so a record that does not parse, or that yields other tags than
    // those given, is not handed on for output.
    if (!reads_back_as_given(*state, bytes, fields)) return 0;
    if (!emit(file, bytes)) return 0;
    // Set only once emit has succeeded, so a call that fails earlier does not bar a later one.
    state->ddr_written = true;
    return 1;
  } catch (const std::bad_alloc&) {
    file.memory_refused = true;
    return 0;
  }
}

}  // namespace kelvador::iso8211
