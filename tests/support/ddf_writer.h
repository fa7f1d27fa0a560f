// ddf_writer.h: the bytes of ISO 8211 files for the tests, written through
// the library's writing mode. Records here take
// fields whose bytes the caller made (ddf_write_field); fixtures odd on
// purpose patch the library's bytes (leader identifiers, field control
// lengths and levels the writing mode does not write are patched in).
#ifndef KELVADOR_TESTS_SUPPORT_DDF_WRITER_H
#define KELVADOR_TESTS_SUPPORT_DDF_WRITER_H

#include <string>
#include <string_view>
#include <vector>

namespace ddf_writer {

// Ends every field.
inline constexpr char field_terminator = '\x1e';
// Separates the units (subfields, or parts of a description) of a field.
inline constexpr char unit_terminator = '\x1f';

// One field of a record: its tag and its bytes, terminators included.
struct Field {
  std::string tag;
  std::string data;
};

// Sizes of the directory entries; 0 picks the smallest width that fits.
struct Layout {
  int length_size = 0;
  int position_size = 0;
  int tag_size = 4;
};

// The leader of a data descriptive record.
struct DdrOptions {
  char level = '2';
  char leader_id = 'L';
  char inline_code_ext = 'E';
  char version = '1';
  char app_indicator = ' ';
  std::string field_control_length = "06";
  std::string ext_charset = " ! ";
  Layout layout;
};

// The leader of a data record.
struct RecordOptions {
  char leader_id = 'D';
  Layout layout;
};

// A whole data descriptive record: each field's data is a description as
// description() makes it (or controls and a name ended by a field
// terminator). A record longer than the five digits of its leader's length
// can say gets the length 0 (read from the directory). Throws
// std::runtime_error when the writing mode refuses it.
std::string ddr(const std::vector<Field>& fields, const DdrOptions& options = {});

// A whole data record: leader, directory and field area; its length as in
// ddr. Written alone, after a DDR that describes its tags at level 3, so
// its fields may be in any order and of any bytes. Throws
// std::runtime_error for a record without fields.
std::string data_record(const std::vector<Field>& fields, const RecordOptions& options = {});

// Only the field area of a record, as a record that reuses an earlier
// leader and directory holds it.
std::string field_area(const std::vector<Field>& fields);

// A whole file in one writing: the DDR, then the records. With reuse the
// first record announces leader reuse and the others are bare field areas.
std::string file(const std::vector<Field>& descriptions, const DdrOptions& ddr_options,
                 const std::vector<std::vector<Field>>& records, const RecordOptions& record_options = {},
                 bool reuse = false);

// A field description: controls, name, array descriptor and format
// controls, separated by unit terminators and ended by a field terminator.
std::string description(std::string_view controls, std::string_view name, std::string_view labels,
                        std::string_view formats);

// Text units joined by unit terminators and ended by a field terminator.
std::string units(const std::vector<std::string>& values);

// Two bytes, most significant first.
std::string int16_be(int value);

// Four bytes, most significant first.
std::string int32_be(long value);

// An IEEE 754 single-precision real in four bytes, most significant first.
std::string float32_be(float value);

// Overwrites bytes of text from position pos on (for leaders made odd on purpose).
void patch(std::string& text, std::size_t pos, std::string_view bytes);

}  // namespace ddf_writer

#endif
