#include "cellstore/cell_store_writer.h"

#include <unistd.h>

#include <cerrno>

namespace kelvador::cellstore {

CellStoreWriter::CellStoreWriter(int descriptor) : descriptor_(descriptor) {}

CellStoreWriter::~CellStoreWriter() { flush(); }

void CellStoreWriter::flush() {
  const char* bytes = reinterpret_cast<const char*>(pending_.get());
  std::size_t left = pending_count_ * cell_record_length;
  pending_count_ = 0;
  if (left > 0 && descriptor_ < 0) error_ = EBADF;
  while (left > 0 && error_ == 0) {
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
