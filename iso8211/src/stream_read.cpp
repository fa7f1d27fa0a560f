/*
 * Takes counted runs of bytes from a stream and cuts texts into tokens. read_char and read_number
 * rest on read_text, while read_raw keeps the bytes read_text drops and text_of derives the same
 * text from them later. A failed read does not move the stream back. text_of, c_text and
 * next_token return views into the caller's text, which has to outlive them.
 */
#include "stream_read.h"

#include <algorithm>

#include "base/decimal_integer.h"
#include "characters.h"

namespace kelvador::iso8211 {

namespace detail {
namespace {

// Reading in pieces keeps a corrupt length from reserving memory the file
// cannot fill.
constexpr std::int64_t read_piece = 1 << 20;

}  // namespace

bool read_bytes(std::FILE* stream, std::string& buffer, std::int64_t count) {
  if (count < 0) {
    buffer.clear();
    return false;
  }
  // The buffer grows with what has been read so far and is never emptied
  // first: the bytes it held from an earlier read are written over, not
  // zeroed and then written over.
  std::size_t done = 0;
  while (static_cast<std::int64_t>(done) < count) {
    // A count of 2500000 is read as 1048576, 1048576 and 402848 bytes.
    auto piece = static_cast<std::size_t>(std::min<std::int64_t>(count - static_cast<std::int64_t>(done), read_piece));
    if (buffer.size() < done + piece) buffer.resize(done + piece);
    const std::size_t got = std::fread(buffer.data() + done, 1, piece, stream);
    done += got;
    if (got < piece) break;
  }
  // Cuts off the unfilled part of the last piece and whatever a longer earlier read left behind.
  buffer.resize(done);
  return static_cast<std::int64_t>(done) == count;
}

bool read_text(std::FILE* stream, std::string& text, std::int32_t count) {
  text.clear();
  std::int32_t consumed = 0;
  bool stored_zero = false;
  while (consumed < count) {
    // An int, since a char could not tell the byte 255 from EOF.
    int c = std::getc(stream);
    if (c == EOF) {
      return false;
    }
    ++consumed;
    // Comes after the counting, so a terminator in the last place still succeeds: with count 5,
    // "ABCD" and a terminator pass, "AB" and a terminator fail after 3.
    if (c == static_cast<unsigned char>(field_terminator)) break;
    // A byte 0 ends the storing but not the reading, so the stream still moves on by the full
    // count.
    if (c == 0) stored_zero = true;
    if (!stored_zero) text.push_back(static_cast<char>(c));
  }
  return consumed == count;
}

bool read_raw(std::FILE* stream, std::string& raw, std::int32_t count) {
  raw.clear();
  // Every byte consumed is stored, so the size of raw doubles as the counter.
  while (static_cast<std::int32_t>(raw.size()) < count) {
    int c = std::getc(stream);
    if (c == EOF) return false;
    raw.push_back(static_cast<char>(c));
    if (c == static_cast<unsigned char>(field_terminator)) break;
  }
  return static_cast<std::int32_t>(raw.size()) == count;
}

std::string_view text_of(std::string_view raw) {
  // read_raw stops at the first terminator, so one can only stand at the end.
  if (!raw.empty() && raw.back() == field_terminator) raw.remove_suffix(1);
  return c_text(raw);
}

bool read_char(std::FILE* stream, char& value) {
  std::string text;
  if (!read_text(stream, text, 1)) return false;
  value = text.empty() ? '\0' : text[0];
  return true;
}

bool read_number(std::FILE* stream, std::int32_t count, std::int32_t& value) {
  std::string text;
  if (!read_text(stream, text, count)) return false;
  value = base::decimal_int32(text);
  return true;
}

std::optional<std::string_view> next_token(std::string_view& cursor, std::string_view delimiters) {
  std::size_t start = cursor.find_first_not_of(delimiters);
  if (start == std::string_view::npos) {
    // An empty view at the end of the same text, so further calls keep returning nullopt.
    cursor = cursor.substr(cursor.size());
    return std::nullopt;
  }
  std::size_t end = cursor.find_first_of(delimiters, start);
  std::string_view token = cursor.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
  // Steps over one delimiter only; the next call skips the rest of a run. With "," as delimiter,
  // ",,A,B" gives "A" and leaves "B".
  cursor = end == std::string_view::npos ? cursor.substr(cursor.size()) : cursor.substr(end + 1);
  return token;
}

std::string_view c_text(std::string_view text) {
  std::size_t zero = text.find('\0');
  return zero == std::string_view::npos ? text : text.substr(0, zero);
}

}  // namespace detail

}  // namespace kelvador::iso8211
