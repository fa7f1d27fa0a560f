// ddf.h: reading and writing ISO 8211 files (FIPS 123 / SDTS .DDF modules).
//
// A file is known by the stream that ddf_open gave back. Every operation
// returns 1 on success and 0 on failure and hands its results back through
// its reference parameters; the library prints nothing. The library keeps
// process-wide state and is not reentrant: use it from one thread.
//
// A file opened for writing gets its data descriptive record from field
// descriptions (ddf_write_ddr), then its data records value by value, in
// the order ddf_read_subfield hands values out (ddf_begin_record,
// ddf_write_subfield, ddf_end_record). The writing calls write what the
// reading calls read back as it was given, or refuse with 0: every record
// is read back before it is written, and one that would read otherwise is
// not written at all.
#ifndef KELVADOR_ISO8211_DDF_H
#define KELVADOR_ISO8211_DDF_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace kelvador::iso8211 {

// Status word values written by ddf_read_ddr and ddf_read_subfield.
// Where several apply to one value, the order of precedence is
// DDF_FILE_END, DDF_RECORD_END, DDF_RECORD_START, DDF_FIELD_END,
// DDF_FIELD_START, DDF_IN_FIELD.

// Failure; the call returned 0.
inline constexpr std::int16_t DDF_FAILED = 0;
// An ordinary value inside a field, or a dimension length of an array
// descriptor carried in the data.
inline constexpr std::int16_t DDF_IN_FIELD = 1;
// The first value of a data record that this call has just read.
inline constexpr std::int16_t DDF_RECORD_START = 2;
// The last value of a record, and the file goes on.
inline constexpr std::int16_t DDF_RECORD_END = 3;
// End of file: the last value of the file (result 1), or no further record
// because the stream is at its end (result 0).
inline constexpr std::int16_t DDF_FILE_END = 4;
// The last value of a field that is not the last field of its record.
inline constexpr std::int16_t DDF_FIELD_END = 5;
// The first value of a field that is not the first field of its record.
inline constexpr std::int16_t DDF_FIELD_START = 6;

// Opens file_name. Mode 'R' or 'r' reads: stores the stream (null if the
// file cannot be opened) and gives back the interchange level, inline code
// extension and extended character set of the leader; the stream is then
// at the start of the file. When the leader is unreadable the result is 0
// but the stream stays open and listed: ddf_close releases it. Mode 'W' or
// 'w' creates or empties the file for writing (and reading) and takes the
// level, the first character of the inline code extension and the
// character set for the leader ddf_write_ddr writes. Any other mode
// returns 0 without touching stream.
int ddf_open(const std::string& file_name, char mode, std::int32_t& level,
             std::string& inline_code_ext, std::string& char_set, std::FILE*& stream);

// What ddf_open found at a name it refused: it reads regular files only
// (after links), and refuses anything else without waiting on it.
enum class DdfRefusedFile {
  none,  // not refused for what it is
  directory,
  fifo,
  character_device,
  block_device,
  socket,
  other,
};

// After a ddf_open that returned 0 with a null stream: what it found at the
// name when it refused it for not being a regular file (ddf_open_error is
// then EINVAL), or none when the name could not be opened.
DdfRefusedFile ddf_open_refusal();

// After a ddf_open that returned 0 with a null stream: the system's error
// number of why the file could not be opened (ENOMEM when memory was
// refused, EINVAL for a name ddf_open_refusal names). 0 after an open that
// opened the file, its leader readable or not. errno says the same.
int ddf_open_error();

// The kind in words for a reason text: "a FIFO", "a directory", ...
const char* ddf_refused_file_words(DdfRefusedFile kind);

// Releases everything held for stream, closes it and sets it to null. A
// file opened for writing first gets the record in hand, if any, and is cut
// to what was written. Returns 0 for an unknown stream, when the close
// itself fails, and for a file opened for writing when anything written to
// it since ddf_open failed or the record in hand was refused (the stream
// is closed and released all the same).
int ddf_close(std::FILE*& stream);

// What the system failed while the file was read or written, if anything.
enum class DdfSystemFailure {
  none,
  read_or_seek,  // a read (other than at the end) or a seek of the file
  memory,        // memory that reading or writing the file needed was refused
  write,         // a write of a file opened for writing (a full disk)
};

// Whether the system failed the file since ddf_open (a write before
// memory, memory before a read or seek): then the results may stop short
// of what the file holds, as if it ended or were damaged there, and a file
// being written is not whole. none for an unknown stream.
DdfSystemFailure ddf_system_failure(std::FILE* stream);

// The largest field area of a data record that the library reads (64 MiB,
// far beyond any real module's records): a longer one fails the read before
// anything of its size is allocated.
inline constexpr std::int64_t ddf_largest_field_area = std::int64_t{64} << 20;

// Whether the last read of stream failed on a data record whose field area
// is larger than ddf_largest_field_area. false for an unknown stream.
bool ddf_record_too_large(std::FILE* stream);

// Parses the data descriptive record (once per file) and gives back its raw
// bytes in buffer; status becomes DDF_RECORD_END when data records follow,
// DDF_FILE_END at the end of the file, DDF_FAILED on failure.
int ddf_read_ddr(std::FILE* stream, std::string& buffer, std::int16_t& status);

// Hands out the next subfield value of the file with the tag of its field,
// the leader identifier of its record, its length in bytes (0 for an empty
// value and for the numbers of an array descriptor) and a position status.
// A text value is the text up to its first byte 0; a binary value holds
// exactly length bytes and may contain byte 0.
int ddf_read_subfield(std::FILE* stream, std::string& tag, char& leader_id, std::string& value,
                      std::int32_t& length, std::int16_t& status);

// Values that ddf_read_values handed out together: count values of length
// bytes each, back to back. The bytes stay valid until the next call on the
// file.
struct DdfValueSpan {
  const char* bytes = nullptr;
  std::int32_t count = 0;
  std::int32_t length = 0;
  // The status of the first value; every later one's is DDF_IN_FIELD.
  std::int16_t first_status = DDF_FAILED;
};

// Hands out the next value as ddf_read_subfield does, and when it is the
// first of a field whose format is one binary subfield of whole bytes
// repeated (the cells of a raster, B(16)), the values after it as well, up
// to but not including the field's last: as if ddf_read_subfield had been
// called once for each of them. status is that of the last value handed
// out; ddf_check_subfield then names the last one.
int ddf_read_values(std::FILE* stream, std::string& tag, char& leader_id, DdfValueSpan& values,
                    std::int16_t& status);

// Names the label and format of the value that ddf_read_subfield has just
// handed out; tag must be the tag that call gave back.
int ddf_check_subfield(std::FILE* stream, const std::string& tag, std::string& label,
                       std::string& format);

// As ddf_check_subfield, for callers that only compare labels with short
// names: a label longer than longest characters comes back empty, and is
// never spelled out (a label of a hundred thousand groups costs nothing).
int ddf_check_subfield_short(std::FILE* stream, const std::string& tag, std::string& label, std::string& format,
                             std::size_t longest);

// Closes, when it goes, the stream that ddf_open left in the caller's
// variable (also after a failed open that kept the stream listed).
class DdfStreamGuard {
 public:
  explicit DdfStreamGuard(std::FILE*& stream) : stream_(stream) {}
  ~DdfStreamGuard() { close(); }
  DdfStreamGuard(const DdfStreamGuard&) = delete;
  DdfStreamGuard& operator=(const DdfStreamGuard&) = delete;
  // Closes now: the result of ddf_close, or 1 when no stream is open.
  int close() { return stream_ != nullptr ? ddf_close(stream_) : 1; }

 private:
  std::FILE*& stream_;
};

// The description of one kind of field in a data descriptive record. Its
// text there is the controls, the name, then the units after the name
// (each after a unit terminator; absent ones are not written), ended by a
// field terminator.
struct DdfFieldDescription {
  std::string tag;
  // Six characters at levels 2 and 3, the data structure code first (0
  // elementary, 1 vector, 2 array); none at level 1.
  std::string controls;
  std::string name;
  // The array descriptor (subfield labels such as MODN!RCID, or a numeric
  // one such as 2,3,4) and the format controls, such as (A,I(6)). An
  // elementary field has no array descriptor: its formats come right after
  // its name and labels, if given, after them, unread. The last unit
  // written may hold unit terminators; the others may not.
  std::optional<std::string> labels;
  std::optional<std::string> formats;
};

// How the leader of a data descriptive record is laid out, besides the
// level, inline code extension and character set that ddf_open takes.
struct DdfDdrLayout {
  char version = ' ';              // leader position 8
  char app_indicator = ' ';        // leader position 9
  std::int32_t length_size = 0;    // digits of a field length; 0: as few as the longest needs
  std::int32_t position_size = 0;  // digits of a field position; 0: as few as the last needs
  char reserved_digit = '0';       // leader position 22
  std::int32_t tag_size = 0;       // characters of a tag, 1 to 7; 0: the tags' own length
};

// The leader of a data record, besides the lengths and positions the
// writing calls work out. The tag size is the DDR's.
struct DdfRecordLeader {
  char leader_id = 'D';  // 'D', or 'R': every later record reuses this one's leader and directory
  char interchange_level = ' ';    // leader position 5
  std::string reserved = "     ";  // leader positions 7 to 11
  std::string ext_charset = "   ";  // leader positions 17 to 19
  std::int32_t length_size = 0;    // as in DdfDdrLayout
  std::int32_t position_size = 0;
  char reserved_digit = '0';  // leader position 22
};

// The layout and field descriptions of the DDR that ddf_read_ddr parsed, as
// the file spells them, for the writing calls to write it again. A
// description spelt otherwise (no field terminator at its end, one inside,
// a byte 0) comes back as the reading understood it.
int ddf_read_descriptions(std::FILE* stream, DdfDdrLayout& layout, std::vector<DdfFieldDescription>& fields);

// Names the leader of the data record whose value ddf_read_subfield has
// just handed out (for a reused leader, the record's that announced it),
// and the field of that record (0 for the first) that the value stands in.
int ddf_check_record(std::FILE* stream, DdfRecordLeader& leader, std::int32_t& field);

// Writes the data descriptive record of a file opened for writing, one
// directory entry and one field per description, in order. 0, with nothing
// written, when one was written already, when the reading would refuse it
// or read it otherwise (a level other than 1 to 3, controls of the wrong
// length, a terminator or byte 0 inside a text, tags of other lengths,
// format controls that do not parse, reserved tags out of order at levels
// 1 and 2, lengths beyond the sizes), or when the write fails.
int ddf_write_ddr(std::FILE* stream, const DdfDdrLayout& layout, const std::vector<DdfFieldDescription>& fields);

// Starts a data record of a file whose DDR is written, writing the record
// in hand first, if any. Once a record with leader identifier 'R' is
// written, later records are written as bare field areas and leader is not
// looked at.
int ddf_begin_record(std::FILE* stream, const DdfRecordLeader& leader);

// Adds the first length bytes of value (length at most its size) as the
// next value of the record in hand, in the order ddf_read_subfield hands
// values out: to the field in hand when it has this tag, else to a new
// field. The field's description decides how it is written: fixed-width
// text (exactly the width, or one less as the field's last value),
// delimited text, bit-packed binary of the width, binary that carries its
// own length, the numbers of an array descriptor carried in the data
// first, units between terminators. 0 for a tag without description and
// for a value its place cannot hold or the reading would not give back; a
// refused value drops the record in hand, none of which is written.
int ddf_write_subfield(std::FILE* stream, const std::string& tag, const std::string& value, std::int32_t length);

// Adds a whole field whose bytes the caller made, its field terminator
// included (for data made odd on purpose); the writing frames it, but the
// record's values are not read back.
int ddf_write_field(std::FILE* stream, const std::string& tag, const std::string& data);

// Ends the field in hand, so that the next value starts a new field even
// when it has the same tag.
int ddf_end_field(std::FILE* stream);

// Writes the record in hand: leader, directory and field area (only the
// field area after a record that announced reuse, whose tags and field
// lengths it must have). 0, with nothing written, for a record without
// fields, a field the reading would cut otherwise, fields out of the
// order of their descriptions at levels 1 and 2, lengths beyond the sizes,
// or a failed write.
int ddf_end_record(std::FILE* stream);

// Four bytes as a signed 32-bit integer, in the host's byte order when
// reverse is 0 and in the opposite order otherwise.
std::int32_t bytes_to_int32(const unsigned char* bytes, std::int16_t reverse);

}  // namespace kelvador::iso8211

#endif
