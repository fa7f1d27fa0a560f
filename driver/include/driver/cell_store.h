// cell_store.h: the cell store "random.fil", one fixed 9-byte text record
// per cell so the DEM writer can seek straight to any cell.
#ifndef KELVADOR_DRIVER_CELL_STORE_H
#define KELVADOR_DRIVER_CELL_STORE_H

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr const char* cell_store_name = "random.fil";
inline constexpr std::size_t cell_record_length = 9;

// The bytes of one record; an array of them is the store's byte image.
using CellRecord = std::array<char, cell_record_length>;
static_assert(sizeof(CellRecord) == cell_record_length, "records must lie back to back");

// Two bytes as a signed 16-bit value, widened with its sign. With
// most_significant_first nonzero the first byte is the high byte.
// Always returns 1.
int bytes_to_int16(const unsigned char* bytes, std::int32_t& value, int most_significant_first);

// The record of one cell: the value right-justified in 7 characters, then
// carriage return and line feed.
void format_cell_record(std::int16_t value, CellRecord& record);

#endif
