// cell_records_out.h: the store's records of 16-bit cells that come two
// bytes each, most significant first (a raster's B(16) cells), made in one
// pass over the bytes: eight cells at a time in SSE2 registers where the
// machine has them, else one after the other in plain C++.
#ifndef KELVADOR_CELLSTORE_CELL_RECORDS_OUT_H
#define KELVADOR_CELLSTORE_CELL_RECORDS_OUT_H

#include <cstddef>
#include <cstdint>

namespace kelvador::cellstore::detail {

// Writes the record of each of count cells at bytes to out, one after the
// other, each copied as 16 bytes (cell_record_overhang bytes past the last
// record are written too), and gives back how many of the cells are at or
// below low_mark.
std::size_t write_big_endian_records(const unsigned char* bytes, std::size_t count, std::int16_t low_mark, char* out);

// write_big_endian_records in plain C++, one cell after the other.
std::size_t write_big_endian_records_portable(const unsigned char* bytes, std::size_t count, std::int16_t low_mark,
                                              char* out);

}  // namespace kelvador::cellstore::detail

#endif
