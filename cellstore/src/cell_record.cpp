#include "cellstore/cell_record.h"

#include <utility>

#include "base/decimal_integer.h"

namespace kelvador::cellstore {

namespace {

struct RecordTable {
  CellRecord records[65536];
  char overhang[cell_record_overhang];
};

constexpr std::uint32_t place_values[] = {1000000, 100000, 10000, 1000, 100, 10, 1};

// "%7ld" of value and CR LF, one character per place, worked out without
// loops or calls: the table below is made by the compiler, and a compiler
// allows only so many steps for it.
template <std::size_t... Place>
constexpr CellRecord record_of(std::int32_t value, std::index_sequence<Place...>) {
  const std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
  const std::size_t first_digit = magnitude >= 10000 ? 2
                                  : magnitude >= 1000 ? 3
                                  : magnitude >= 100  ? 4
                                  : magnitude >= 10   ? 5
                                                      : 6;
  const std::size_t sign_place = value < 0 ? first_digit - 1 : 7;
  return {(Place >= first_digit ? static_cast<char>('0' + magnitude / place_values[Place] % 10)
           : Place == sign_place ? '-'
                                 : ' ')...,
          '\r', '\n'};
}

constexpr RecordTable make_table() {
  RecordTable table{};
  for (std::int32_t index = 0; index < 65536; ++index)
    table.records[index] = record_of(index - 32768, std::make_index_sequence<7>{});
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
