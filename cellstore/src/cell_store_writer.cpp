#include "cellstore/cell_store_writer.h"

namespace {
constexpr std::size_t records_per_write = std::size_t{1} << 17;
}

CellStoreWriter::CellStoreWriter(std::FILE* store) : store_(store), pending_(records_per_write) {}

CellStoreWriter::~CellStoreWriter() { flush(); }

void CellStoreWriter::flush() {
  if (pending_count_ > 0 && store_ != nullptr) std::fwrite(pending_.data(), cell_record_length, pending_count_, store_);
  pending_count_ = 0;
}
