// cell_values.h: decoding the binary cell values of the cell module.
#ifndef KELVADOR_DRIVER_CELL_VALUES_H
#define KELVADOR_DRIVER_CELL_VALUES_H

#include <cstdint>

// Two bytes as a signed 16-bit value, widened with its sign. With
// most_significant_first nonzero the first byte is the high byte.
// Always returns 1.
int bytes_to_int16(const unsigned char* bytes, std::int32_t& value, int most_significant_first);

#endif
