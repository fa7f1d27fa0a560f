/*
 * Turns big-endian 16-bit values into fixed-length records, gathers them in a buffer and writes
 * them out when it is full, on flush and at destruction. The first failed write sets error_, after
 * which flushes drop their records unwritten. So records_ counts the records taken in, while
 * written_ counts the bytes the descriptor accepted.
 */
#include "cellstore/cell_store_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "cell_records_out.h"

namespace kelvador::cellstore {

CellStoreWriter::CellStoreWriter(int descriptor) : descriptor_(descriptor) {}

CellStoreWriter::~CellStoreWriter() { flush(); }

std::int64_t CellStoreWriter::append_big_endian(const unsigned char* bytes, std::size_t count, std::int16_t low_mark) {
  std::int64_t low = 0;
  for (std::size_t done = 0; done < count;) {
    if (pending_count_ == records_per_write) flush();
    const std::size_t room = std::min(count - done, records_per_write - pending_count_);
    char* out = reinterpret_cast<char*>(pending_.get() + pending_count_);
    low += static_cast<std::int64_t>(detail::write_big_endian_records(bytes + 2 * done, room, low_mark, out));
    pending_count_ += room;
    records_ += static_cast<std::int64_t>(room);
    done += room;
  }
  return low;
}

void CellStoreWriter::flush() {
  const char* bytes = reinterpret_cast<const char*>(pending_.get());
  std::size_t left = pending_count_ * cell_record_length;
  // Emptied before the write, so records that fail to go out are dropped, not tried again.
  pending_count_ = 0;
  if (left > 0 && descriptor_ < 0) error_ = EBADF;
  while (left > 0 && error_ == 0) {
    // The offset comes from written_, so a short write resumes at the next byte.
    const ssize_t put = ::pwrite(descriptor_, bytes, left, static_cast<off_t>(written_));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      error_ = put < 0 ? errno : EIO;
      break;
    }
    written_ += put;
    bytes += put;
    left -= static_cast<std::size_t>(put);
  }
}

}  // namespace kelvador::cellstore
