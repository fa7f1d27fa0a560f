/*
 * Gathers records in one string and hands it to the stream in blocks of about a megabyte. Both
 * appending methods flush before adding, so the pointer from new_record holds until the next
 * append or flush. The destructor flushes too, so the stream must outlive the object.
 */
#include "dem_file.h"

namespace kelvador::dem::detail {

namespace {
constexpr std::size_t record_length = 1024;
constexpr std::size_t flush_size = std::size_t{1} << 20;

std::string_view record_end_bytes(DemRecordEnd record_end) {
  switch (record_end) {
    case DemRecordEnd::lf:
      return "\n";
    case DemRecordEnd::none:
      return "";
    case DemRecordEnd::crlf:
      break;
  }
  return "\r\n";
}

}  // namespace

DemFile::DemFile(std::FILE* stream, DemRecordEnd record_end)
    : stream_(stream), record_end_(record_end_bytes(record_end)) {
  // An append starts below flush_size and a 1024-character record adds at most 1026, so such
  // records never reallocate the string.
  pending_.reserve(flush_size + 2 * record_length);
  blank_record_.assign(record_length, ' ');
  blank_record_ += record_end_;
}

DemFile::~DemFile() { flush(); }

void DemFile::append_line(const std::string& text, std::size_t width) {
  if (pending_.size() >= flush_size) flush();
  pending_ += text;
  if (text.size() < width) pending_.append(width - text.size(), ' ');
  pending_ += record_end_;
}

char* DemFile::new_record() {
  if (pending_.size() >= flush_size) flush();
  const std::size_t start = pending_.size();
  pending_ += blank_record_;
  return pending_.data() + start;
}

void DemFile::flush() {
  // With a null stream the gathered text is dropped.
  if (!pending_.empty() && stream_ != nullptr) std::fwrite(pending_.data(), 1, pending_.size(), stream_);
  pending_.clear();
}

void write_dem_record(DemFile& dem, const RecordBuffer& record) {
  dem.append_line(record.text(), record_length);
  if (record.non_finite_seen()) dem.note_non_finite();
}

}  // namespace kelvador::dem::detail
