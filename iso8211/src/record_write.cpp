// ddf_begin_record, ddf_write_subfield, ddf_write_field, ddf_end_field and
// ddf_end_record: the data records of a file opened for writing.
#include "record_write.h"

#include <new>

#include "characters.h"
#include "field_description.h"
#include "file_table.h"
#include "iso8211/ddf.h"
#include "record_check.h"
#include "record_framing.h"

namespace kelvador::iso8211 {

namespace detail {
namespace {

bool valid_leader(const DdfRecordLeader& leader) {
  if (leader.leader_id != 'D' && leader.leader_id != 'R') return false;
  if (!is_leader_char(leader.interchange_level) || !is_leader_char(leader.reserved_digit)) return false;
  return is_leader_text(leader.reserved, 5) && is_leader_text(leader.ext_charset, 3);
}

void drop_record(WriteState& state) {
  state.in_record = false;
  state.refused = false;
  state.field_open = false;
  state.fields.clear();
  state.area.clear();
  state.expected.clear();
}

// Finishes the field in hand, if any.
bool end_open_field(WriteState& state) {
  if (!state.field_open) return true;
  state.field_open = false;
  WrittenField& field = state.fields.back();
  if (!state.encoder.finish(state.area)) return false;
  field.length = state.area.size() - field.start;
  field.expected_end = state.expected.values.size();
  return true;
}

// The description the reading finds for tag, or null.
const FieldDescription* description_of(WriteState& state, const std::string& tag) {
  return find_field(state.checker, tag) ? state.checker.field_cursor : nullptr;
}

// Bytes the records after one that announced reuse are: its field area
// alone, of its tags and field lengths.
bool reused_record_bytes(WriteState& state) {
  if (state.fields.size() != state.reused_fields.size()) return false;
  for (std::size_t i = 0; i < state.fields.size(); ++i) {
    if (state.fields[i].tag != state.reused_fields[i].first) return false;
    if (state.fields[i].length != state.reused_fields[i].second) return false;
  }
  // A record of no byte would be read again and again; and where a record
  // starts the reading takes byte 26 or '^' for the end of the file.
  if (state.area.empty()) return false;
  const char first = state.area.front();
  if (first == '\x1a' || first == '^') return false;
  state.record_bytes = state.area;
  return true;
}

bool record_bytes(WriteState& state) {
  if (state.reuse) return reused_record_bytes(state);
  std::vector<FramedField> framed;
  framed.reserve(state.fields.size());
  for (const WrittenField& field : state.fields) framed.push_back(FramedField{field.tag, field.length});
  const DdfRecordLeader& leader = state.leader;
  std::string head(1, leader.interchange_level);
  head += leader.leader_id;
  head += leader.reserved;
  const FrameShape shape{head, leader.ext_charset, leader.length_size, leader.position_size, leader.reserved_digit,
                         state.checker.ddr_leader->tail.tag_size};
  return frame_record(framed, state.area, shape, state.record_bytes);
}

bool refuse(WriteState& state) {
  state.refused = true;
  return false;
}

// A new field of tag at the end of the record's area, as yet empty.
WrittenField& add_field(WriteState& state, const std::string& tag) {
  WrittenField field;
  field.tag = tag;
  field.start = state.area.size();
  field.first_expected = field.expected_end = state.expected.values.size();
  return state.fields.emplace_back(std::move(field));
}

// Ends the field in hand and starts one of tag.
bool open_field(WriteState& state, const std::string& tag) {
  if (!end_open_field(state)) return false;
  const FieldDescription* description = description_of(state, tag);
  if (description == nullptr) return false;
  add_field(state, tag);
  state.encoder.start(*description);
  state.field_open = true;
  return true;
}

// Runs a writing step on a file; memory running out refuses the record.
template <typename Step>
int guarded(DdfFile& file, WriteState& state, Step step) {
  try {
    return step() ? 1 : 0;
  } catch (const std::bad_alloc&) {
    file.memory_refused = true;
    state.refused = true;
    return 0;
  }
}

// The write state of stream's file when it holds a record in hand.
WriteState* record_in_hand(std::FILE* stream) {
  if (!ddf_select(stream)) return nullptr;
  WriteState* state = writable(current_file());
  return state != nullptr && state->in_record ? state : nullptr;
}

}  // namespace

bool write_record_in_hand(DdfFile& file, WriteState& state) {
  const int reuse_before = state.checker.leader_reuse;
  const bool complete = !state.refused && end_open_field(state) && !state.fields.empty();
  const bool written = complete && record_bytes(state) &&
                       reads_back(state.checker, state.record_bytes, state.fields, state.expected) &&
                       emit(file, state.record_bytes);
  if (written && !state.reuse && state.leader.leader_id == 'R') {
    state.reuse = true;
    state.reused_fields.clear();
    for (const WrittenField& field : state.fields) state.reused_fields.emplace_back(field.tag, field.length);
  }
  // A refused record that announced reuse must not leave the reading's
  // view reusing its leader.
  if (!written) state.checker.leader_reuse = reuse_before;
  drop_record(state);
  return written;
}

}  // namespace detail

using namespace detail;

int ddf_begin_record(std::FILE* stream, const DdfRecordLeader& leader) {
  if (!ddf_select(stream)) return 0;
  DdfFile& file = current_file();
  WriteState* state = writable(file);
  if (state == nullptr || !state->ddr_written) return 0;
  return guarded(file, *state, [&] {
    // A record a refused call dropped is gone; the caller was told.
    if (state->in_record && !state->refused && !write_record_in_hand(file, *state)) return false;
    if (!state->reuse && !valid_leader(leader)) return false;
    drop_record(*state);
    state->in_record = true;
    state->leader = leader;
    return true;
  });
}

int ddf_write_subfield(std::FILE* stream, const std::string& tag, const std::string& value, std::int32_t length) {
  WriteState* state = record_in_hand(stream);
  if (state == nullptr) return 0;
  return guarded(current_file(), *state, [&] {
    if (state->refused) return false;
    if (length < 0 || static_cast<std::size_t>(length) > value.size()) return refuse(*state);
    if ((!state->field_open || state->fields.back().tag != tag) && !open_field(*state, tag)) return refuse(*state);
    if (!state->encoder.add(std::string_view(value.data(), static_cast<std::size_t>(length)), state->area,
                            state->expected))
      return refuse(*state);
    return true;
  });
}

int ddf_write_field(std::FILE* stream, const std::string& tag, const std::string& data) {
  WriteState* state = record_in_hand(stream);
  if (state == nullptr) return 0;
  return guarded(current_file(), *state, [&] {
    if (state->refused) return false;
    if (!end_open_field(*state) || description_of(*state, tag) == nullptr) return refuse(*state);
    WrittenField& field = add_field(*state, tag);
    field.length = data.size();
    field.made_by_caller = true;
    state->area += data;
    return true;
  });
}

int ddf_end_field(std::FILE* stream) {
  WriteState* state = record_in_hand(stream);
  if (state == nullptr || state->refused || !state->field_open) return 0;
  return guarded(current_file(), *state, [&] { return end_open_field(*state) || refuse(*state); });
}

int ddf_end_record(std::FILE* stream) {
  WriteState* state = record_in_hand(stream);
  if (state == nullptr) return 0;
  DdfFile& file = current_file();
  const int written = guarded(file, *state, [&] { return write_record_in_hand(file, *state); });
  drop_record(*state);
  return written;
}

}  // namespace kelvador::iso8211
