/*
 * Makes fixture bytes by letting the library write a real file in a scratch folder, reading it
 * back, and then cutting or patching the result. LibraryFile holds one such file: the DDR is
 * written first, then the records, and bytes() closes it and returns the content. Single records
 * and field areas are cut out by measuring what comes before them with record_length. A refusal by
 * the library becomes an exception, which ddr answers by framing the descriptions another way.
 */
#include "support/ddf_writer.h"

#include <cstdint>
#include <cstdio>
#include <set>
#include <stdexcept>

#include "iso8211/ddf.h"
#include "sample/big_endian.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

namespace ddf_writer {

using namespace kelvador::iso8211;

namespace {

std::runtime_error refused(const std::string& what) {
  return std::runtime_error("ddf_writer: the writing mode refuses " + what);
}

// Cuts or pads with spaces to the directory's tag width: at width 4, "AB" gains two spaces and
// "ABCDEF" becomes "ABCD". Tags that differ only past the width become the same tag.
std::string fixed_tag(const std::string& tag, int tag_size) {
  std::string text = tag.substr(0, static_cast<std::size_t>(tag_size));
  text.resize(static_cast<std::size_t>(tag_size), ' ');
  return text;
}

// The parts of a description as description() joined them; an
// elementary field's formats come right after its name.
DdfFieldDescription described(const Field& field, std::size_t control_length, int tag_size) {
  const std::string& text = field.data;
  // The size test comes first, so back() is not reached on empty text. At least the terminator
  // must follow the controls.
  if (text.size() <= control_length || text.back() != field_terminator) throw refused("the description of " + field.tag);
  DdfFieldDescription description;
  description.tag = fixed_tag(field.tag, tag_size);
  description.controls = text.substr(0, control_length);
  const std::string rest = text.substr(control_length, text.size() - control_length - 1);
  const std::size_t name_end = rest.find(unit_terminator);
  description.name = rest.substr(0, name_end);
  // Without a unit terminator the labels and formats stay unset, which is not the same as the
  // empty strings that two bare terminators give.
  if (name_end == std::string::npos) return description;
  // A first control of '0' marks an elementary field, whose first part after the name goes to
  // formats and second to labels. At level 1 the controls are empty, so labels come first.
  const bool elementary = !description.controls.empty() && description.controls[0] == '0';
  std::optional<std::string>& first = elementary ? description.formats : description.labels;
  std::optional<std::string>& second = elementary ? description.labels : description.formats;
  const std::size_t first_end = rest.find(unit_terminator, name_end + 1);
  first = rest.substr(name_end + 1, first_end == std::string::npos ? std::string::npos : first_end - name_end - 1);
  if (first_end != std::string::npos) second = rest.substr(first_end + 1);
  return description;
}

// One file of the library's writing mode in a scratch folder of its own;
// its bytes are read back, and the file goes with the object.
class LibraryFile {
 public:
  explicit LibraryFile(char level_char, char inline_code_ext = ' ', const std::string& char_set = "   ")
      : folder_("ddf-writer"), path_(folder_.file("file.ddf")) {
    // A level character outside 1 to 3 opens the file at level 2; patched_ddr later puts the
    // character itself into the leader.
    level_ = level_char >= '1' && level_char <= '3' ? level_char - '0' : 2;
    std::string ice(1, inline_code_ext);
    std::string charset = char_set;
    if (ddf_open(path_, 'W', level_, ice, charset, stream_) == 0) throw refused("to open " + path_);
  }
  // Closes the stream when an exception cut the writing short. The body runs before the members
  // are destroyed, so the stream is closed before folder_ goes.
  ~LibraryFile() {
    if (stream_ != nullptr) ddf_close(stream_);
  }
  LibraryFile(const LibraryFile&) = delete;
  LibraryFile& operator=(const LibraryFile&) = delete;

  std::int32_t level() const { return level_; }

  void ddr(const std::vector<DdfFieldDescription>& fields, const Layout& layout, char version, char app_indicator) {
    DdfDdrLayout ddr_layout;
    ddr_layout.version = version;
    ddr_layout.app_indicator = app_indicator;
    ddr_layout.length_size = layout.length_size;
    ddr_layout.position_size = layout.position_size;
    ddr_layout.tag_size = layout.tag_size;
    if (ddf_write_ddr(stream_, ddr_layout, fields) == 0) throw refused("the data descriptive record");
  }

  // The leader takes the widths of length and position but not of the tag, so layout.tag_size has
  // to match the one the DDR was written with.
  void record(const std::vector<Field>& fields, char leader_id, const Layout& layout) {
    DdfRecordLeader leader;
    leader.leader_id = leader_id;
    leader.length_size = layout.length_size;
    leader.position_size = layout.position_size;
    if (ddf_begin_record(stream_, leader) == 0) throw refused("a record's leader");
    for (const Field& field : fields)
      if (ddf_write_field(stream_, fixed_tag(field.tag, layout.tag_size), field.data) == 0)
        throw refused("the field " + field.tag);
    if (ddf_end_record(stream_) == 0) throw refused("a data record");
  }

  // Call this last, since it closes the stream that ddr and record write to. The content is
  // returned as a string and outlives the folder.
  std::string bytes() {
    if (ddf_close(stream_) == 0) throw refused("to close " + path_);
    return test_support::read_existing_file(path_);
  }

 private:
  // Declared before path_, which is initialised from it.
  test_support::TempDir folder_;
  std::string path_;
  std::int32_t level_ = 2;
  std::FILE* stream_ = nullptr;
};

std::size_t digits_at(const std::string& bytes, std::size_t at, std::size_t count) {
  return std::stoul(bytes.substr(at, count));
}

// The length of the record at the start of bytes, from its leader, or, when
// that says 0, from the last entry of its directory.
std::size_t record_length(std::string_view record) {
  const std::string bytes(record.substr(0, 24));
  const std::size_t length = digits_at(bytes, 0, 5);
  if (length != 0) return length;
  const std::size_t base = digits_at(bytes, 12, 5);
  const std::size_t length_size = digits_at(bytes, 20, 1);
  const std::size_t position_size = digits_at(bytes, 21, 1);
  // Steps back over the directory's terminator and the last entry's position and length, which
  // follow its tag. With base 69 and widths 9 and 9 this is 69 - 1 - 18 = 50.
  const std::size_t last = base - 1 - (length_size + position_size);
  const std::string entry(record.substr(last, length_size + position_size));
  // The last entry's position plus its length is where the field area ends, provided the entries
  // are in position order. Length 100000 at position 2 after base 69 gives 100071.
  return base + digits_at(entry, 0, length_size) + digits_at(entry, length_size, position_size);
}

std::vector<DdfFieldDescription> descriptions_of(const std::vector<Field>& fields, std::int32_t level,
                                                 int tag_size) {
  std::vector<DdfFieldDescription> out;
  out.reserve(fields.size());
  // Level 1 descriptions carry no field controls; at the other levels the first six bytes are
  // taken as controls.
  for (const Field& field : fields) out.push_back(described(field, level == 1 ? 0 : 6, tag_size));
  return out;
}

// A DDR at level 3 that describes every tag of fields, for records written
// on their own.
void describe_tags(LibraryFile& file, const std::vector<Field>& fields, const Layout& layout) {
  std::set<std::string> tags;
  std::vector<DdfFieldDescription> described_tags;
  for (const Field& field : fields) {
    const std::string tag = fixed_tag(field.tag, layout.tag_size);
    // Tags are compared after fixed_tag, so a tag that a record repeats is described once.
    if (tags.insert(tag).second) described_tags.push_back({tag, "0100;&", "ANY", std::nullopt, std::nullopt});
  }
  // Only the tag width matters to the records that follow. The callers cut this DDR off, so its
  // other widths are left to the writer.
  file.ddr(described_tags, Layout{0, 0, layout.tag_size}, ' ', ' ');
}

// Writes the DDR of options into file, and patches in the leader
// identifier, field control length and level the writing mode writes
// otherwise.
std::string patched_ddr(const std::string& bytes, const DdrOptions& options) {
  std::string out = bytes;
  out[5] = options.level;
  out[6] = options.leader_id;
  // At most two characters go in, so the base address that starts at byte 12 is not touched.
  patch(out, 10, options.field_control_length.substr(0, 2));
  return out;
}

// A DDR the writing mode refuses as it stands (made odd on purpose): the
// library frames fields of the same lengths that it takes, at level 3, and
// their texts are patched in.
std::string odd_ddr(const std::vector<Field>& fields, const DdrOptions& options) {
  LibraryFile file('3', options.inline_code_ext, options.ext_charset);
  std::vector<DdfFieldDescription> framed;
  std::string texts;
  for (const Field& field : fields) {
    const std::string& text = field.data;
    if (text.size() < 7 || text.back() != field_terminator) throw refused("to frame the description of " + field.tag);
    // Six controls, size - 7 filler characters as the name and one terminator add up to the size
    // of the real text: 20 bytes need 13 fillers. The directory made for the filler then fits the
    // real descriptions too.
    framed.push_back({fixed_tag(field.tag, options.layout.tag_size), "1600;&", std::string(text.size() - 7, 'x'),
                      std::nullopt, std::nullopt});
    texts += text;
  }
  file.ddr(framed, options.layout, options.version, options.app_indicator);
  std::string bytes = patched_ddr(file.bytes(), options);
  // The field area ends the record and holds the descriptions in order, so the joined texts start
  // exactly their own length before the end.
  patch(bytes, bytes.size() - texts.size(), texts);
  return bytes;
}

}  // namespace

std::string ddr(const std::vector<Field>& fields, const DdrOptions& options) {
  try {
    LibraryFile file(options.level, options.inline_code_ext, options.ext_charset);
    file.ddr(descriptions_of(fields, file.level(), options.layout.tag_size), options.layout, options.version,
             options.app_indicator);
    return patched_ddr(file.bytes(), options);
  } catch (const std::runtime_error&) {
    // Reached for any runtime_error from the attempt above. What odd_ddr throws itself, as for a
    // text shorter than 7 bytes, goes on to the caller.
    return odd_ddr(fields, options);
  }
}

std::string data_record(const std::vector<Field>& fields, const RecordOptions& options) {
  if (fields.empty()) throw refused("a record without fields");
  LibraryFile file('3');
  describe_tags(file, fields, options.layout);
  // Any other identifier is written as 'D' and put into byte 6 afterwards, which leaves the
  // record's length as it was.
  const bool odd_id = options.leader_id != 'D' && options.leader_id != 'R';
  file.record(fields, odd_id ? 'D' : options.leader_id, options.layout);
  const std::string bytes = file.bytes();
  // The first record in the file is the DDR, so its length is where the data record starts.
  std::string record = bytes.substr(record_length(bytes));
  if (odd_id) record[6] = options.leader_id;
  return record;
}

std::string field_area(const std::vector<Field>& fields) {
  if (fields.empty()) return "";
  LibraryFile file('3');
  describe_tags(file, fields, Layout{});
  // The same fields are written twice: the 'R' record announces reuse of its leader and directory,
  // so the second one is a bare field area. Cutting off the DDR and then the first record leaves
  // just that.
  file.record(fields, 'R', Layout{});
  file.record(fields, 'D', Layout{});
  const std::string bytes = file.bytes();
  const std::string records = bytes.substr(record_length(bytes));
  return records.substr(record_length(records));
}

std::string file(const std::vector<Field>& descriptions, const DdrOptions& ddr_options,
                 const std::vector<std::vector<Field>>& records, const RecordOptions& record_options, bool reuse) {
  // Unlike ddr and data_record, this neither falls back to odd_ddr nor patches record identifiers,
  // so a refusal reaches the caller.
  LibraryFile file(ddr_options.level, ddr_options.inline_code_ext, ddr_options.ext_charset);
  file.ddr(descriptions_of(descriptions, file.level(), ddr_options.layout.tag_size), ddr_options.layout,
           ddr_options.version, ddr_options.app_indicator);
  for (std::size_t i = 0; i < records.size(); ++i)
    file.record(records[i], reuse && i == 0 ? 'R' : record_options.leader_id, record_options.layout);
  const std::string bytes = file.bytes();
  const std::size_t ddr_length = record_length(bytes);
  // The patch comes after all writing, so the records were written at the level the file was
  // opened with, even when the leader then shows another.
  return patched_ddr(bytes.substr(0, ddr_length), ddr_options) + bytes.substr(ddr_length);
}

std::string description(std::string_view controls, std::string_view name, std::string_view labels,
                        std::string_view formats) {
  // Both unit terminators are written even around empty parts, so described reads those parts back
  // as empty, not as unset.
  std::string text(controls);
  text += name;
  text += unit_terminator;
  text += labels;
  text += unit_terminator;
  text += formats;
  text += field_terminator;
  return text;
}

// Terminators go only between values: "A" and "B" give A, unit terminator, B, field terminator. An
// empty list gives the field terminator alone, just as a single empty value does.
std::string units(const std::vector<std::string>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += unit_terminator;
    text += values[i];
  }
  text += field_terminator;
  return text;
}

std::string int16_be(int value) { return big_endian::int16(value); }

std::string int32_be(long value) { return big_endian::int32(value); }

std::string float32_be(float value) { return big_endian::float32(value); }

void patch(std::string& text, std::size_t pos, std::string_view bytes) {
  // Writing past the end grows the text with spaces, also across a gap: "X" at position 4 of "AB"
  // gives "AB", two spaces and "X". Otherwise the length stays the same.
  if (pos + bytes.size() > text.size()) text.resize(pos + bytes.size(), ' ');
  text.replace(pos, bytes.size(), bytes);
}

}  // namespace ddf_writer
