#include "driver/cell_store.h"

int bytes_to_int16(const unsigned char* bytes, std::int32_t& value, int most_significant_first) {
  const unsigned high = most_significant_first != 0 ? bytes[0] : bytes[1];
  const unsigned low = most_significant_first != 0 ? bytes[1] : bytes[0];
  value = static_cast<std::int16_t>(static_cast<std::uint16_t>(high * 256u + low));
  return 1;
}

void format_cell_record(std::int16_t value, CellRecord& record) {
  // Same bytes as "%7ld" and CR LF, without the cost of printf for millions
  // of cells. A 16-bit value needs at most six characters.
  record[7] = '\r';
  record[8] = '\n';
  const bool negative = value < 0;
  unsigned magnitude = negative ? static_cast<unsigned>(-static_cast<int>(value)) : static_cast<unsigned>(value);
  std::size_t pos = 7;
  do {
    record[--pos] = static_cast<char>('0' + magnitude % 10u);
    magnitude /= 10u;
  } while (magnitude != 0);
  if (negative) record[--pos] = '-';
  while (pos > 0) record[--pos] = ' ';
}
