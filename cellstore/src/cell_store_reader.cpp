#include "cellstore/cell_store_reader.h"

#include <pthread.h>
#include <sys/stat.h>

#include <algorithm>
#include <csignal>
#include <future>
#include <new>
#include <system_error>
#include <utility>

#include "cellstore/cell_record.h"
#include "store_strip.h"

namespace kelvador::cellstore {

namespace {

// The columns of a strip: as many as the strip's cells and one band of its
// records hold in default_strip_bytes, shared out evenly among the strips
// the grid then needs.
std::int64_t columns_in_memory(std::int32_t rows, std::int64_t columns) {
  const auto budget = static_cast<std::int64_t>(default_strip_bytes);
  const std::int64_t cells_per_column = static_cast<std::int64_t>(sizeof(std::int16_t)) * std::max(rows, 1);
  const std::int64_t band_per_column =
      static_cast<std::int64_t>(cell_record_length) * std::clamp(rows, 1, detail::band_rows);
  const std::int64_t most = std::max<std::int64_t>(1, budget / (cells_per_column + band_per_column));
  if (columns <= most) return std::max<std::int64_t>(columns, 1);
  const std::int64_t strips = (columns + most - 1) / most;
  return (columns + strips - 1) / strips;
}

// Every signal blocked in the thread that makes it, and so in the thread it
// starts, which inherits the mask: a signal goes to the main thread, whose
// handler removes what the run made, and not into the middle of a read.
class SignalsBlocked {
 public:
  SignalsBlocked() {
    sigset_t all;
    sigfillset(&all);
    ::pthread_sigmask(SIG_BLOCK, &all, &before_);
  }
  ~SignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsBlocked(const SignalsBlocked&) = delete;
  SignalsBlocked& operator=(const SignalsBlocked&) = delete;

 private:
  sigset_t before_{};
};

}  // namespace

struct CellStoreReader::Strips {
  detail::StoreShape shape;
  std::int64_t strip_columns = 1;
  detail::StoreStrip in_hand;
  detail::StoreStrip ahead;
  // The second thread's reading of ahead, while it may run; waited for
  // before ahead is looked at or goes.
  std::future<void> ahead_read;
  // No thread could be started (or no memory had for the strip ahead):
  // every strip is read when it is needed.
  bool without_reading_ahead = false;

  // The strip that starts at column.
  std::int64_t width_from(std::int64_t column) const { return std::min(strip_columns, shape.columns - column + 1); }
  // From now on every strip is read when it is needed, into the one in
  // hand: the room for a second strip goes.
  void give_up_reading_ahead() {
    without_reading_ahead = true;
    ahead = detail::StoreStrip{};
  }
  ~Strips() {
    if (ahead_read.valid()) ahead_read.wait();
  }
};

CellStoreReader::CellStoreReader(std::FILE* store, std::int32_t rows, std::int64_t columns,
                                 std::int64_t strip_columns)
    : strips_(std::make_unique<Strips>()) {
  detail::StoreShape& shape = strips_->shape;
  shape.descriptor = store != nullptr ? ::fileno(store) : -1;
  shape.rows = rows;
  shape.columns = columns;
  struct stat file {};
  if (shape.descriptor >= 0 && ::fstat(shape.descriptor, &file) == 0) shape.size = file.st_size;
  strips_->strip_columns = strip_columns > 0 ? strip_columns : columns_in_memory(rows, columns);
}

CellStoreReader::~CellStoreReader() = default;

std::int64_t CellStoreReader::position(std::int32_t row, std::int64_t column) const {
  return strips_->shape.position(row, column);
}

bool CellStoreReader::read_cell(std::int32_t row, std::int64_t column, std::int16_t& value) {
  const detail::StoreShape& shape = strips_->shape;
  if (row < 1 || row > shape.rows || column < 1 || column > shape.columns)
    return detail::read_word_at(shape, position(row, column), value, read_failed_);
  std::int32_t southernmost_missing = 0;
  const std::int16_t* cells = column_values(column, southernmost_missing);
  const auto offset = static_cast<std::size_t>(column - strips_->in_hand.first());
  if (southernmost_missing != 0 && strips_->in_hand.is_missing(offset, row)) return false;
  value = cells[row - 1];
  return true;
}

const std::int32_t* CellStoreReader::column_cells(std::int64_t column) {
  std::int32_t southernmost_missing = 0;
  const std::int16_t* cells = column_values(column, southernmost_missing);
  const auto rows = static_cast<std::size_t>(std::max(strips_->shape.rows, 0));
  column_.resize(rows);
  std::copy(cells, cells + rows, column_.begin());
  const auto offset = static_cast<std::size_t>(column - strips_->in_hand.first());
  for (std::int32_t row = 1; row <= southernmost_missing; ++row) {
    if (strips_->in_hand.is_missing(offset, row)) column_[static_cast<std::size_t>(row - 1)] = missing;
  }
  return column_.data();
}

const std::int16_t* CellStoreReader::column_values(std::int64_t column, std::int32_t& southernmost_missing) {
  if (!strips_->in_hand.holds(column)) take_strip(column);
  const auto offset = static_cast<std::size_t>(column - strips_->in_hand.first());
  southernmost_missing = strips_->in_hand.southernmost_missing(offset);
  return strips_->in_hand.cells(offset);
}

// The strip from column on: the one read ahead when it is that one, else
// read now; then the next one is read ahead.
void CellStoreReader::take_strip(std::int64_t column) {
  Strips& strips = *strips_;
  if (strips.ahead_read.valid()) {
    // What the reading threw (memory refused) comes out here.
    strips.ahead_read.get();
    std::swap(strips.in_hand, strips.ahead);
  }
  if (!strips.in_hand.holds(column)) {
    strips.in_hand.make_room(strips.shape, strips.strip_columns);
    strips.in_hand.read(strips.shape, column, strips.width_from(column));
  }
  read_failed_ = read_failed_ || strips.in_hand.read_failed();
  read_ahead();
}

// Starts reading the strip after the one in hand, if there is one, in a
// second thread.
void CellStoreReader::read_ahead() {
  Strips& strips = *strips_;
  const std::int64_t next = strips.in_hand.first() + strips.in_hand.width();
  if (strips.without_reading_ahead || next > strips.shape.columns) return;
  try {
    strips.ahead.make_room(strips.shape, strips.strip_columns);
    const SignalsBlocked blocked;
    strips.ahead_read = std::async(std::launch::async, [&strips, next] {
      strips.ahead.read(strips.shape, next, strips.width_from(next));
    });
  } catch (const std::system_error&) {
    strips.give_up_reading_ahead();
  } catch (const std::bad_alloc&) {
    strips.give_up_reading_ahead();
  }
}

}  // namespace kelvador::cellstore
