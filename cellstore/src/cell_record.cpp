#include "cellstore/cell_record.h"

#include "base/decimal_integer.h"

namespace kelvador::cellstore {

namespace {

struct RecordTable {
  CellRecord records[65536];
  char overhang[cell_record_overhang];
};

constexpr RecordTable make_table() {
  RecordTable table{};
  for (std::int32_t index = 0; index < 65536; ++index)
    table.records[index] = base::right_justified_text<CellRecord, 7, '\r', '\n'>(index - 32768);
  return table;
}

// Made at compile time: a run pays nothing for it but the pages it touches.
constexpr RecordTable record_table = make_table();

}  // namespace

const CellRecord* cell_record_table() { return record_table.records; }

const char* cell_record_bytes() { return reinterpret_cast<const char*>(&record_table); }

void format_cell_record(std::int16_t value, CellRecord& record) {
  // Same bytes as "%7ld" and CR LF; a 16-bit value needs at most six places.
  base::write_right_justified(value, record.data(), 7);
  record[7] = '\r';
  record[8] = '\n';
}

}  // namespace kelvador::cellstore
