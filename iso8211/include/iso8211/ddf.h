// ddf.h: reading ISO 8211 files (FIPS 123 / SDTS .DDF modules).
//
// A file is known by the stream that ddf_open gave back. Every operation
// returns 1 on success and 0 on failure and hands its results back through
// its reference parameters; the library prints nothing. The library keeps
// process-wide state and is not reentrant: use it from one thread.
#ifndef KELVADOR_ISO8211_DDF_H
#define KELVADOR_ISO8211_DDF_H

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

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

// Opens file_name. Mode 'R' or 'r' reads; writing ('W', 'w') is not
// supported and, like any other mode, returns 0 without touching stream.
// In read mode stores the stream (null if the file cannot be opened) and
// gives back the interchange level, inline code extension and extended
// character set of the leader; the stream is then at the start of the file.
// When the leader is unreadable the result is 0 but the stream stays open
// and listed: ddf_close releases it.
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
// name when it refused it for not being a regular file (errno is then
// EINVAL), or none when the name could not be opened (errno says why).
DdfRefusedFile ddf_open_refusal();

// The kind in words for a reason text: "a FIFO", "a directory", ...
const char* ddf_refused_file_words(DdfRefusedFile kind);

// Releases everything held for stream, closes it and sets it to null.
// Returns 0 for an unknown stream, or when the close itself fails.
int ddf_close(std::FILE*& stream);

// What the system failed while the file was read, if anything.
enum class DdfSystemFailure {
  none,
  read_or_seek,  // a read (other than at the end) or a seek of the file
  memory,        // memory that reading the file needed was refused
};

// Whether the system failed reading the file since ddf_open (memory before
// a read or seek): then the results may stop short of what the file holds,
// as if it ended or were damaged there. none for an unknown stream.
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

// Turns four bytes into a signed 32-bit integer, in the host's byte order
// when reverse is 0 and in the opposite order otherwise. Always returns 1.
int bytes_to_int32(const unsigned char* bytes, std::int32_t& value, std::int16_t reverse);

#endif
