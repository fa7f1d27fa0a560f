// cell_record.h: the cell store "random.fil", one fixed 9-byte text record
// per cell, so that the DEM writer can seek straight to any cell.
#ifndef KELVADOR_CELLSTORE_CELL_RECORD_H
#define KELVADOR_CELLSTORE_CELL_RECORD_H

#include <array>
#include <cstddef>
#include <cstdint>

namespace kelvador::cellstore {

// The store's name in the working directory.
inline constexpr const char* cell_store_name = "random.fil";
// Bytes of one record: 7 characters of value, carriage return, line feed.
inline constexpr std::size_t cell_record_length = 9;

// The bytes of one record; an array of them is the store's byte image.
using CellRecord = std::array<char, cell_record_length>;
static_assert(sizeof(CellRecord) == cell_record_length, "records must lie back to back");

// The record of one cell: the value right-justified in 7 characters, then
// carriage return and line feed.
void format_cell_record(std::int16_t value, CellRecord& record);

// The records of every 16-bit value, made once: the record of value is
// entry value + 32768.
const CellRecord* cell_record_table();

// Bytes read past a record of the table or written past one of a buffer
// when records are copied 16 bytes at a time.
inline constexpr std::size_t cell_record_overhang = 16 - cell_record_length;

// cell_record_table as bytes, followed by cell_record_overhang more, so
// that 16 bytes can be copied from the start of any record.
const char* cell_record_bytes();

}  // namespace kelvador::cellstore

#endif
