#include "cellstore/cell_record.h"

#include "base/decimal_integer.h"

namespace kelvador::cellstore {

namespace {

using RecordTable = std::array<CellRecord, 65536>;

RecordTable make_table() {
  RecordTable table{};
  for (std::size_t index = 0; index < table.size(); ++index)
    format_cell_record(static_cast<std::int16_t>(static_cast<std::int32_t>(index) - 32768), table[index]);
  return table;
}

}  // namespace

const CellRecord* cell_record_table() {
  static const RecordTable table = make_table();
  return table.data();
}

void format_cell_record(std::int16_t value, CellRecord& record) {
  // Same bytes as "%7ld" and CR LF; a 16-bit value needs at most six places.
  base::write_right_justified(value, record.data(), 7);
  record[7] = '\r';
  record[8] = '\n';
}

}  // namespace kelvador::cellstore
